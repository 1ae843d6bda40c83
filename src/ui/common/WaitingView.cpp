/*
 * Counts open waits and shows one spinner for all of them. The first `show` puts the view on the
 * running scene and starts `update`, which draws the spinner once the delay is over; the last
 * `close` stops both.
 */
#include "ui/common/WaitingView.h"

#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Sprite.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kZOrder = 999999;
constexpr float kSecondsUnseen = 0.5f, kSecondsPerTurn = 1.5f;
constexpr engine::Color4B kShade{0, 0, 0, 100};

}  // namespace

WaitingView* WaitingView::getInstance() {
    return singleNode<WaitingView>();
}

bool WaitingView::init() {
    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    // Goes by the count and not by visibility, so touches are held back during the unseen half
    // second too.
    touches->onTouchBegan = [this](engine::Touch&) { return openCount_ != 0; };
    addEventListener(touches);

    addChild(overlay_ = engine::LayerColor::create(kShade));
    addChild(frame_ = createSharedSprite("ui/loading1.png"));
    addChild(wheel_ = createSharedSprite("ui/loading2.png"));
    setVisible(false);
    addToRunningScene(this, kZOrder);
    return true;
}

void WaitingView::show() {
    // A nested wait only raises the count and does not start the delay again.
    if (++openCount_ > 1) return;
    elapsed_ = 0;
    addToRunningScene(this, kZOrder);
    scheduleUpdate();
}

void WaitingView::close() {
    if (openCount_ == 0 || --openCount_ > 0) return;
    unscheduleUpdate();
    // `appear` starts an endless turn each time, so one left running would add to the next.
    wheel_->stopAllActions();
    setVisible(false);
}

void WaitingView::update(float dt) {
    if (elapsed_ > kSecondsUnseen && !isVisible()) appear();
    elapsed_ += dt;
}

void WaitingView::appear() {
    overlay_->setContentSize(visibleSize());
    frame_->setPosition(visibleSize().center());
    wheel_->setPosition(visibleSize().center());
    wheel_->runAction(engine::act::repeatForever(engine::act::rotateBy(kSecondsPerTurn, 360)));
    setVisible(true);
}
