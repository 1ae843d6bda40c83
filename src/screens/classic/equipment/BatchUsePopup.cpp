/*
 * Lets the player pick a count of one good and hands it to a callback. The step buttons, the
 * button that takes all and the edit box write through setCount, which stores the count and shows
 * it beside what would be left. Holding a step button runs a named timer whose steps grow the
 * longer it is held. Confirming closes the popup first and calls back afterwards.
 */
#include "screens/classic/equipment/BatchUsePopup.h"

#include <algorithm>
#include <stdexcept>

#include "app/Sounds.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

constexpr const char* kRepeatKey = "updatelongprogress";
constexpr float kRepeatSeconds = 0.1f;

struct RepeatSpeed {
    int afterRepeats, step;
};
// Sorted from the highest threshold down, because the first match wins: repeats 1 to 12 step by 1,
// 13 to 20 by 12, 21 to 30 by 123 and later ones by 1234. The entry for 0 matches from the first
// repeat on, so the search finds a speed.
constexpr RepeatSpeed kRepeatSpeeds[] = {{30, 1234}, {20, 123}, {12, 12}, {0, 1}};

}  // namespace

BatchUsePopup::BatchUsePopup(int goodId, Callback onConfirm) : goodId_(goodId), onConfirm_(std::move(onConfirm)) {
    widgets::Widget* layout = widgets::loadLayout("ty_PiLiangChiGuo.csb");
    if (!layout) throw std::runtime_error("The layout ty_PiLiangChiGuo.csb cannot be loaded");
    setName(kName);
    addChild(layout);

    const GoodAttr& item = qvData->dicItem[goodId];
    part("Image_icon")->setPicture(goodsTexts::itemPicture(item));
    part("Text_MingZi")->setText(item.name);
    widgets::require<widgets::EditBox>(this, "EditBox_count")->setDelegate(this);
    bindStepButton("Button_Jia", 1);
    bindStepButton("Button_Jian", -1);
    bindSilentClick(part("Button_1"), [this] { setCount(owned()); });
    bindSilentClick(part("Button_QueDing"), [this] { confirm(); });
    bindClick(part("Button_QuXiao"), [this] { close(); });
    setCount(1);
}

int BatchUsePopup::owned() const {
    return history->getConsumeGoodNum(goodId_);
}

// Holds the count at 0 or more but sets no upper limit. Typing 50 while owning 20 stores 50 and
// shows 0 left, and confirm then does nothing.
void BatchUsePopup::setCount(int count) {
    count_ = std::max(count, 0);
    part("Text_ShuLiang")->setText(std::to_string(count_));
    part("Text_money")->setText(std::to_string(std::max(owned() - count_, 0)));
}

void BatchUsePopup::bindStepButton(const char* name, int direction) {
    part(name)->addTouchEventListener([this, direction](widgets::Widget*, widgets::TouchPhase phase) {
        if (phase == widgets::TouchPhase::Moved) return;
        unschedule(kRepeatKey);
        if (phase == widgets::TouchPhase::Began)
            schedule([this, direction](float) { updatelongprogress(direction); }, kRepeatSeconds, kRepeatKey);
        // A tap shorter than the timer's first tick has made no repeats, so the release makes the
        // one step. After a hold the release adds nothing, which is why repeats_ is cleared after
        // this test.
        if (phase == widgets::TouchPhase::Ended && repeats_ == 0) setCount(std::min(count_ + direction, owned()));
        repeats_ = 0;
    });
}

void BatchUsePopup::updatelongprogress(int direction) {
    ++repeats_;
    const auto speed = std::ranges::find_if(kRepeatSpeeds, [this](auto s) { return repeats_ > s.afterRepeats; });
    setCount(std::min(count_ + direction * speed->step, owned()));
}

void BatchUsePopup::editBoxEditingDidBegin(widgets::EditBox*) {
    part("Text_ShuLiang")->setVisible(false);
    part("Text_money")->setText(std::to_string(owned()));
}

void BatchUsePopup::editBoxTextChanged(widgets::EditBox*, const std::string& text) {
    setCount(StringToInt(text));
    engine::log::debug("usenum is {}", count_);
}

void BatchUsePopup::editBoxReturn(widgets::EditBox* box) {
    const int typed = count_;
    box->setText("");
    part("Text_ShuLiang")->setVisible(true);
    setCount(typed < owned() ? typed : 1);
}

void BatchUsePopup::confirm() {
    const int count = count_;
    if (count > owned()) return;
    playClickSound();
    close();
    onConfirm_(count);
}

void BatchUsePopup::close() {
    // Keeps the popup alive after it leaves its parent, because confirm still calls onConfirm_
    // afterwards.
    keepUntilFrameEnd();
    removeFromParentAndCleanup();
}
