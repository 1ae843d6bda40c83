/*
 * Runs one shared dialog that counts how many of an item to buy. The caller first hands over
 * texts, prices and callbacks, then shows the dialog; the plus and minus buttons change the count,
 * and the confirm and cancel buttons close it and report the result. Showing resets the count but
 * leaves the price texts alone, so each new question must be set up before it is shown.
 */
#include "ui/common/ComformSelectController.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kZOrder = 999;
constexpr float kPressedZoom = -0.1f;

}  // namespace

ComformSelectController* ComformSelectController::getInstance() {
    return singleNode<ComformSelectController>();
}

bool ComformSelectController::init() {
    root_ = widgets::loadLayout("ty_MaiJin_erji.csb");
    const auto button = [this](const char* name) {
        auto* found = widgets::require<widgets::Button>(root_, name);
        found->setZoomScale(kPressedZoom);
        return found;
    };
    bindSilentClick(button("Button_Jia"), [this] { step(ADD); });
    bindSilentClick(button("Button_Jian"), [this] { step(SUBTRACT); });
    bindClick(button("Button_QueDing"), [this] {
        // The result must go out before the dialog hides, because hiding sets the count back to
        // one and the callback would then hear 1 whatever was chosen.
        report(CONFIRM);
        show(false);
    });
    bindClick(button("Button_QuXiao"), [this] {
        show(false);
        report(CANCEL);
    });
    setCount(1);
    return true;
}

void ComformSelectController::setComformSelectNum(const std::string& text, int itemImageId, int unitPrice,
                                                  int moneyAfterOne, ResultCallback onResult, StepCallback onAdd,
                                                  StepCallback onSubtract) {
    setText("Text_MingZi", text);
    setText("Text_money", std::to_string(unitPrice));
    setText("Text_money_0", std::to_string(moneyAfterOne));
    widgets::require(root_, "Image_icon")
        ->setPicture(ChessFile::getResourcePath(fmt::format("img/Items/{}.png", itemImageId), false, kGameResource));
    unitPrice_ = unitPrice;
    moneyAfterOne_ = moneyAfterOne;
    onResult_ = std::move(onResult);
    onAdd_ = std::move(onAdd);
    onSubtract_ = std::move(onSubtract);
}

void ComformSelectController::show(bool visible) {
    // A call that changes nothing stops here, so that each push to the back key controller is
    // matched by one pop.
    if (visible == (root_->getParent() != nullptr)) return;
    if (visible) {
        root_->setAnchorPoint(engine::anchor::kCenter);
        root_->setPosition(visibleSize().center());
        addToRunningScene(root_, kZOrder);
        KeyBackController::getInstance()->pushViewController(this);
    } else {
        root_->removeFromParent();
        KeyBackController::getInstance()->popViewController(this);
    }
    setCount(1);
}

bool ComformSelectController::popView() {
    if (!root_->getParent()) return false;
    show(false);
    return true;
}

// A step is refused without a callback, below a count of one, or when adding would leave less than
// nothing. With 50 left after the first and a price of 30, a second leaves 20 and a third would
// leave -10, so the count stays at two.
void ComformSelectController::step(OperationType operation) {
    const StepCallback callback = operation == ADD ? onAdd_ : onSubtract_;
    const int count = operation == ADD ? count_ + 1 : count_ - 1;
    const int64_t left = moneyAfter(count);
    if (!callback || count < 1 || (operation == ADD && left < 0)) return;
    setText("Text_money_0", left < 0 ? LL("jinqianbuzu") : std::to_string(left));
    setCount(count);
    callback(operation);
}

void ComformSelectController::report(EventType event) {
    // The copy keeps the function alive while it runs, even if it sets up the dialog anew and so
    // replaces `onResult_`.
    if (const ResultCallback callback = onResult_) callback(event, count_);
}

void ComformSelectController::setCount(int count) {
    count_ = count;
    setText("Text_ShuLiang", std::to_string(count));
}

void ComformSelectController::setText(const char* name, const std::string& text) {
    widgets::require(root_, name)->setText(text);
}
