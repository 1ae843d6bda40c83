/*
 * Wraps two shared dialogs into plain calls with callbacks. Each function first fills the dialog
 * with its text and handlers and then shows it; the answer arrives later through the handler, not
 * as a return value.
 */
#include "screens/classic/shop/Questions.h"

#include "data/ChessData.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ComformSelectController.h"

namespace shop {

void confirm(const std::string& question, std::function<void()> onConfirm) {
    using Dialog = ComformScreenController;
    // The callback is moved into the handler, because the answer may come after this function has
    // returned. Events other than CONFIRM are dropped.
    const auto onAnswer = [onConfirm = std::move(onConfirm)](Dialog::EventType event) {
        if (event == Dialog::CONFIRM) onConfirm();
    };
    Dialog::getInstance()->setDeterminMenue(question, onAnswer, Dialog::TWO_BUTTONS);
    Dialog::getInstance()->show(true);
}

void tell(const std::string& message) {
    using Dialog = ComformScreenController;
    Dialog::getInstance()->setDeterminMenue(message, {}, Dialog::ONE_BUTTON);
    Dialog::getInstance()->show(true);
}

void askHowMany(const GoodAttr& item, std::function<void(int count)> onConfirm) {
    using Dialog = ComformSelectController;
    const auto allowStep = [](Dialog::OperationType) {};
    const auto onResult = [onConfirm = std::move(onConfirm)](Dialog::EventType event, int count) {
        if (event == Dialog::CONFIRM) onConfirm(count);
    };
    const int price = buyPrice(item);
    Dialog* dialog = Dialog::getInstance();
    // The dialog gets the price of one piece and the money left after buying one: with 1000 in
    // hand and a price of 300 it gets 700.
    dialog->setComformSelectNum(item.name, item.image_id, price, history->GetMoney() - price, onResult, allowStep,
                                allowStep);
    dialog->show(true);
}

}  // namespace shop
