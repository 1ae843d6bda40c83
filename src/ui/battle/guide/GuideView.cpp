/*
 * Sorts the touches of the first battle's tutorial by the guide in hand, which it asks of the data
 * source when a finger comes down and again when it lifts. A touch goes to the talk, through the
 * hole, or no further, and the delegate hears of the taps that count. The talk is either a
 * `RichLabel` on a `Screen` or the box of `RichLabelController`; a null `talkLabel` means the
 * second.
 */
#include "ui/battle/guide/GuideView.h"

#include <cmath>

#include "app/Screen.h"
#include "data/ModConst.h"
#include "graphics/controls/RichLabel.h"
#include "scenes/RichLabelController.h"
#include "ui/common/ScreenTools.h"

GuideView::GuideView(GuideViewDataSourceCallback* source, GuideViewDelegateCallback* listener)
    : dataSource(source), delegate(listener) {}

void GuideView::show(bool visible) {
    GuideVeil::show(visible);
    if (!visible) {
        talkLabel = nullptr;
        return unscheduleUpdate();
    }
    removeAllChildren();
    addVeil();
    addSkipButton([this] { delegate->endTeach(); });
    // Empties the list of the last run's nodes and hides the veil just added, so nothing is dark
    // until `setStencil`.
    clearObjects();
    scheduleUpdate();
}

void GuideView::update(float dt) {
    delegate->update(dt);
}

void GuideView::setCloseButton(engine::Vec2 point) {
    skipButton->setPosition(point.x - sceneAreaOf({}).minX(), point.y);
}

void GuideView::addTalkLabel(const std::string& text, int controlId, int speaker, int place, Screen* screen) {
    talkScreen = screen;
    if (!modConst->IS_USING_RICHLABEL_CCS) {
        talkLabel = screen->addControl<RichLabel>(text, controlId, speaker, place);
        return;
    }
    RichLabelController::getInstance()->setInfo(text, controlId, speaker, place);
    RichLabelController::getInstance()->addToParent(mainScene(), 0);
}

bool GuideView::isTalking() const {
    return talkLabel || RichLabelController::getInstance()->isShow();
}

// Turns a scene point into the label's own, with y downwards: with the origin at (100, 600), a
// touch at (130, 560) becomes (30, 40). Points left of or above the origin are held at 0.
void GuideView::pressTalk(engine::Vec2 point) {
    if (!talkLabel) return RichLabelController::getInstance()->press();
    const engine::Vec2 origin = sceneAreaOf({}).origin;
    talkLabel->pointerPressed(std::max(0, static_cast<int>(point.x - origin.x)),
                              std::max(0, static_cast<int>(origin.y - point.y)));
}

void GuideView::dismissTalk() {
    if (!isTalking()) return;
    constexpr int kAnywhere = 100;
    if (talkLabel)
        talkLabel->pointerReleased(kAnywhere, kAnywhere);
    else
        RichLabelController::getInstance()->press();
    removeTalkLabel();
}

// `talkLabel` is cleared before the screen removes the control, so it never points to a label that
// is gone.
void GuideView::removeTalkLabel() {
    if (talkLabel)
        talkScreen->removeControl(std::exchange(talkLabel, nullptr));
    else
        RichLabelController::getInstance()->removeFromParent();
}

bool GuideView::letsThrough() {
    GuideType type = kIdle;
    int step = 0;
    dataSource->getParameter(type, step);
    // Kept until the finger lifts, when `onTouchEnded` must know where the touch began even if the
    // talk has closed by then.
    pressedOnTalk = type == kFirstBattle && isTalking();
    if (pressedOnTalk) pressTalk(touchStart);
    return !pressedOnTalk && type != kUnitColors && type != kIdle && isInHole(touchStart);
}

void GuideView::onTouchMoved(engine::Vec2 point) {
    constexpr float kDrag = 5;
    const engine::Vec2 moved = point - touchStart;
    // Both axes must pass the limit: a move by (30, 2) still counts as a tap, one by (6, 6) does
    // not. Swallowing from here on also makes `onTouchEnded` ignore the touch.
    if (std::abs(moved.x) > kDrag && std::abs(moved.y) > kDrag) touchListener->setSwallowTouches(true);
}

void GuideView::onTouchEnded(engine::Vec2 point) {
    GuideType type = kIdle;
    int step = 0;
    dataSource->getParameter(type, step);
    if (pressedOnTalk) {
        if (!isTalking()) return;
        dismissTalk();
        return delegate->touchRichLabel();
    }
    // Without the hole nothing could be tapped any more, so it goes only with a tap that has reached its target.
    if (listenIsSwallowsTouches() || !isInHole(point)) return;
    if (type == kFirstBattle) delegate->setNeedPaint(false);
    if (type == kRoundEnd || (type == kSaving && step == kSaveSlotStep)) delegate->endTeach();
}
