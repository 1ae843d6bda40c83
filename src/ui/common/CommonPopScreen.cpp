// The frame of the common popup and its questions. The goods lists are in goods/CommonPopGoods.cpp.

#include "ui/common/CommonPopScreen.h"

#include <algorithm>

#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/text/TextLayout.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/items/CheckBoxInfo.h"

namespace {

/// The dialogs are drawn large and shown at this scale, whatever the screen.
constexpr float kViewScale = 0.33f;
// Any layout passed to `wireAnswers` must give its answer buttons these names, since they are
// looked up by them.
constexpr const char* kConfirm = "btn_queDing";
constexpr const char* kCancel = "btn_quXiao";

/// The letters of a message, such as a notice that names many damaged files, may shrink this far in the dialog's own
/// box; a message that would need smaller ones takes the larger box, where they shrink again as far as they must.
constexpr float kSmallestReadableSize = 12;

/// The message dialog whose box holds the text in letters that can be read.
const char* messageDialogFor(const std::string& text) {
    // This instance only lends its text box for measuring; it is never opened, and the real dialog
    // is created afterwards.
    const engine::Ref<ui::Component> probe(ui::createObject("CommonUI", "view_erJi"));
    const auto* box = ui::require<ui::Text>(probe.get(), "view_xinXi/text_xinXi");
    engine::TextStyle style = box->getStyle();
    style.size = std::min(style.size, kSmallestReadableSize);
    // The text is wrapped to the box's width at the smallest size allowed, so a text that fails
    // here would not fit the small box in readable letters.
    const bool fits = engine::TextLayout::of(text, style, box->getWidth()).size.height <= box->getHeight();
    return fits ? "view_erJi" : "view_erJiLong";
}

// The holder may be a whole dialog or a single list entry, as long as it contains the check box.
bool isTicked(const ui::Object* holder) {
    return ui::require<ui::Button>(holder, "btn_checkBox")->isSelected();
}

std::string goodsPicture(int goodsId) {
    return loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goodsId));
}

}  // namespace

// Opens the named layout and prepares what the popups share: scale, mask, close button and back
// key. It must run before anything looks up a part or sets a text, and before `wireAnswers`, which
// replaces the way out set here.
void CommonPopScreen::initResource(const std::string& name, NewScreenOrder order, Toasts toasts) {
    const bool held = toasts == Toasts::Held;
    if (!held) GlobalPrompt::withdrawAll();
    // The back key is turned off here because the popup registers itself for it at the end of this
    // method.
    ui::Component* dialog = openComponent("CommonUI", name, {.zOrder = order, .backKey = false, .holdsToasts = held});
    // Over the game hall, which lays out its own screens larger, a dialog stands as large as in the game.
    const float scale = kViewScale * gameScreenScale();
    dialog->setScale(scale);

    const engine::Size screen = visibleSize(), size = dialog->getContentSize();
    ui::Object* mask = part("mask");
    mask->setPivot(0.5f, 0.5f, true);
    mask->setPosition(size.center());
    // The mask shrinks with the dialog, so its factor divides the dialog's scale out again. On a
    // screen 660 wide, with a dialog 1000 wide at scale 0.33, the factor is 2, and 1000 * 2 * 0.33
    // gives 660. This takes the mask to be as large as the dialog.
    mask->setScale(screen.width / size.width / scale, screen.height / size.height / scale);
    bindClick(optionalPart("btn_close"), [this] { remove(); });
    wayOut_ = [this] { remove(); };
    KeyBackController::getInstance()->pushDialog(this);
}

// Gives both buttons the same course, callback first and then closing, and picks one of the two
// answers as the way out for the back key. The way out is set even when the layout lacks the
// button.
void CommonPopScreen::wireAnswers(ScreenType type, Callback callback) {
    for (const auto& [name, event] : {std::pair(kConfirm, EVENT_CONFIRM), std::pair(kCancel, EVENT_CANCEL)}) {
        ui::Object* button = optionalPart(name);
        if (button && type == TYPE_NO_BUTTON) button->setVisible(false);
        const auto answer = [this, callback, event] {
            if (callback) callback(event);
            remove();
        };
        bindClick(button, answer);
        // Without buttons a tap anywhere confirms, and so does the back key.
        if (event == (type == TYPE_CONFIRM_CANCEL ? EVENT_CANCEL : EVENT_CONFIRM)) wayOut_ = answer;
    }
}

bool CommonPopScreen::popView() {
    // A popup that is closed, or hidden along with a parent, does not take the key.
    if (!isOpen() || !isVisibleInTree()) return false;
    // A copy: the answer closes the popup, and may ask the next question.
    if (const std::function<void()> answer = wayOut_) answer();
    return true;
}

void CommonPopScreen::updateInfoConfirmLayer(const std::string& text, ScreenType type, Callback callback) {
    // This question opens at its own order, whereas the check box, icon, list and item questions
    // take the default `ORDER_TOP`.
    updateInfoConfirmLayer(text, ORDER_CONFIRM, type, std::move(callback));
}

void CommonPopScreen::updateInfoConfirmLayer(const std::string& text, NewScreenOrder order, ScreenType type,
                                             Callback callback) {
    initResource(messageDialogFor(text), order);
    // Either box answers to the one name, as the steps that press its buttons know it.
    view()->setName("view_erJi");
    // The value of `ScreenType` serves directly as the page number, so the enum's values must stay
    // in step with the layout's pages.
    component()->setPage("ctrl_btnNum", type);
    setText("view_xinXi/text_xinXi", text);
    wireAnswers(type, callback);

    ui::Object* confirm = optionalPart(kConfirm);
    // A lone confirm button moves to the middle of its parent, for example to 300 in one 600 wide.
    if (confirm && type == TYPE_CONFIRM) confirm->setPositionX(confirm->getParent()->getContentSize().width / 2);
    if (type != TYPE_NO_BUTTON) return;
    // The mask was stretched over the screen in `initResource`, so it can stand in for the buttons
    // that `wireAnswers` has hidden.
    bindSilentClick(part("mask"), [this, callback] {
        if (callback) callback(EVENT_CONFIRM);
        remove();
    });
}

void CommonPopScreen::updateInfoConfirmLayerWithCheckBox(const std::string& question, const std::string& label,
                                                         ScreenType type, Callback callback) {
    initResource("view_erJiWithCheckBox");
    setText("text_info1", question);
    setText("text_info2", label);
    wireAnswers(type, [this, callback](EventType event) {
        // The tick is read at the moment of the answer, while the popup is still open. Only a
        // confirm can become `EVENT_CONFIRM_CHECKED`; a cancel stays a cancel, ticked or not.
        if (callback) callback(event == EVENT_CONFIRM && isTicked(view()) ? EVENT_CONFIRM_CHECKED : event);
    });
}

void CommonPopScreen::updateInfoConfirmLayerWithIcon(const std::string& before, const std::string& amount,
                                                     const std::string& after, int goodsId, ScreenType type,
                                                     Callback callback) {
    initResource("view_erJiWithIcon");
    setText("text_info1", before);
    setText("text_info2", amount);
    setText("text_info3", after);
    std::string path, name;
    getImgPath(goodsId, path, name);
    part("load_img")->setIcon(path);
    // The caption is optional: a layout without it still shows the picture and the three texts.
    if (auto* caption = optionalPart("text_goodsName")) caption->setText(name);
    wireAnswers(type, std::move(callback));
}

void CommonPopScreen::updateInfoConfirmLayerWithChooseList(const std::vector<CheckBoxInfo>& entries, ScreenType type,
                                                           ChooseCallback callback) {
    initResource("view_iconListChoose");
    auto* list = part<ui::List>("list_items");
    // Leftover items must go first, because the report later matches list items to entries by
    // their index alone.
    list->removeChildrenToPool();
    for (const CheckBoxInfo& entry : entries) {
        ui::Object* item = list->addItemFromPool();
        ui::require(item, "text_num")->setText("*" + std::to_string(entry.getPrice()));
        ui::require(item, "load_priceIcon")->setIcon(goodsPicture(entry.getPriceGId()));
        ui::require(item, "btn_icon/n1")->setIcon(goodsPicture(entry.getGId()));
        ui::require(item, "btn_icon/n2")->setText(std::to_string(entry.getNum()));
        bindClick(ui::require(item, "btn_icon"),
                  [goodsId = entry.getGId()] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
    }

    // The entries are copied into the function, since the caller's vector may be gone by the time
    // the player answers. With a, b and c listed and a and c ticked, a confirm reports a and c,
    // and a cancel reports an empty list.
    const auto report = [list, entries, callback](EventType event) {
        std::vector<std::string> ticked;
        for (int index = 0; const CheckBoxInfo& entry : entries) {
            if (event == EVENT_CONFIRM && isTicked(list->getItem(index++))) ticked.push_back(entry.getId());
        }
        if (callback) callback(event, std::move(ticked));
    };
    wireAnswers(type, report);
    // This has to follow `wireAnswers`, which sets a way out of its own. For a list with a confirm
    // button alone that would be the confirm, but leaving by the back key must not choose
    // anything.
    wayOut_ = [this, report] {
        report(EVENT_CANCEL);
        remove();
    };
    // Replaces the plain close bound in `initResource`, which would leave the callback without an
    // answer.
    bindClick(optionalPart("btn_close"), wayOut_);
}

void CommonPopScreen::updateUseItemLayer(const HistoryGood* item, UseCallback callback) {
    // Without an item nothing opens and the callback is not run.
    if (!item) return;
    initResource("view_daoJuShiYongErJi");
    const int held = history->getConsumeGoodNum(item->GetGoodID());
    part("n3")->setTouchable(false);
    part("n3/n1")->setIcon(goodsTexts::itemPictureOrDefault(item->GetGoodID()));
    setText("n5", std::to_string(held));

    auto* slider = part<ui::Slider>("n6/slider_gouMaiShuLiang");
    // With five held the slider runs from 1 to 5 and starts at 1; with none held it is fixed at 0.
    const int least = held >= 1 ? 1 : 0;
    slider->setMax(held);
    slider->setValue(least);
    slider->setMin(least);
    setMinusPlusBtn();
    wireAnswers(TYPE_CONFIRM_CANCEL, [slider, callback](EventType event) {
        // The amount is passed on a cancel as well, so the callback must look at the event before
        // using it.
        if (callback) callback(event, static_cast<int>(slider->getValue()));
    });
}

void CommonPopScreen::setMinusPlusBtn() {
    // The buttons read the slider's bounds at each press, so they follow a range that is changed
    // later.
    auto* slider = part<ui::Slider>("n6/slider_gouMaiShuLiang");
    bindCountButtons(slider, part("n6/btn_shuLiangJian"), part("n6/btn_shuLiangJia"));
}
