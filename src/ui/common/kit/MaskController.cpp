/*
 * Puts a bar picture at each side edge of the window and takes both away again. The controller
 * creates the view when it is first wanted and drops it when hidden.
 */
#include "ui/common/kit/MaskController.h"

#include "platform/engine/scene/Sprite.h"
#include "ui/common/ScreenTools.h"

bool MaskView::init() {
    engine::Sprite* left = createSharedSprite("ui/iphoneXLeft.png");
    engine::Sprite* right = createSharedSprite("ui/iphoneXRight.png");
    // In a window 1000 wide, a bar of 40 starts at 960.
    right->setPositionX(getContentSize().width - right->getContentSize().width);
    for (engine::Sprite* bar : {left, right}) {
        bar->setAnchorPoint(engine::anchor::kBottomLeft);
        addChild(bar);
    }
    return true;
}

MaskController* MaskController::getInstance() {
    return &engine::immortal<MaskController>();
}

// Calling it twice with the same value changes nothing, since `view_` tells whether the bars are
// up.
void MaskController::showMaskView(bool show) {
    if (show && !view_) {
        view_ = MaskView::create();
        addToRunningScene(view_, ORDER_SCREEN);
    } else if (!show && view_) {
        view_->removeFromParentAndCleanup();
        view_.reset();
    }
}
