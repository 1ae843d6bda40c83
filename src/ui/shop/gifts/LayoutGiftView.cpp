/*
 * Moves a gift screen's layout in and out over a mask that catches touches. addMask has to run
 * before dropRootIn and liftRootOut, because both use its listener without a test, while a layout
 * that failed to load is passed over.
 */
#include "ui/shop/gifts/LayoutGiftView.h"

#include "app/Sounds.h"
#include "platform/engine/input/EventListener.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/ScreenTools.h"

namespace {

const engine::Color4B kMaskTint{20, 20, 20, 100};

}  // namespace

void LayoutGiftView::addMask() {
    auto* mask = engine::LayerColor::create(kMaskTint);
    mask->setContentSize(visibleSize());
    maskListener_ = engine::TouchListener::create();
    maskListener_->setSwallowTouches(true);
    // Claiming the touch here is what brings its end to onTouchEnded.
    maskListener_->onTouchBegan = [](engine::Touch&) { return true; };
    // A touch that ends beside the screen's own widgets closes it.
    maskListener_->onTouchEnded = [this](engine::Touch&) {
        playClickSound();
        close();
    };
    // Only an open screen takes touches.
    maskListener_->setEnabled(false);
    mask->addEventListener(maskListener_);
    addChild(mask);
}

widgets::Widget* LayoutGiftView::loadRoot(const char* file) {
    root_ = widgets::loadLayout(file);
    if (!root_) return nullptr;
    const engine::Size screen = visibleSize();
    root_->setAnchorPoint(engine::anchor::kCenter);
    // With a screen 1000 high and a layout 600 high the centre sits at 1600, so the lower edge is
    // at 1300, out of sight.
    root_->setPosition(screen.width / 2, screen.height + root_->getContentSize().height);
    addChild(root_);
    return root_;
}

void LayoutGiftView::dropRootIn() {
    setVisible(true);
    if (root_) dropIn(root_);
    maskListener_->setEnabled(true);
}

void LayoutGiftView::liftRootOut() {
    if (root_) liftOut(root_, [this] { setVisible(false); });
    // Off at once, not after the animation, so a touch during the lift cannot close the screen
    // again.
    maskListener_->setEnabled(false);
}
