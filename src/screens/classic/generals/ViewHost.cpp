/*
 * Puts a layout over a mask on the scene and takes it off again, while a `Ref` keeps the view
 * alive in between. Hiding removes the view from its parent, so `addParent` is needed before each
 * new `show(true)`. Showing and hiding also enter and remove the host at the back key's
 * controller.
 */
#include "screens/classic/generals/ViewHost.h"

#include "platform/widgets/Widgets.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"

ViewHost::ViewHost(engine::Node* view, widgets::Widget* layout, int zOrder, bool darkMask)
    : view_(view),
      mask_(MaskGrayLayer::create(darkMask ? MaskGrayLayer::kDark : MaskGrayLayer::kLight)),
      layout_(layout),
      zOrder_(zOrder) {
    if (!view) return;
    view->addChild(mask_, -1);
    view->setVisible(false);
    layout->setAnchorPoint(engine::anchor::kCenter);
}

ViewHost::~ViewHost() = default;

void ViewHost::addParent(engine::Node* parent) {
    if (view_ && parent && !view_->getParent()) parent->addChild(view_, zOrder_);
}

void ViewHost::show(bool visible) {
    if (!view_) return;
    view_->setVisible(visible);
    playPanelSound(visible);
    if (visible) {
        // Measured at each showing, so a changed screen size is followed.
        mask_->setContentSize(visibleSize());
        layout_->setPosition(visibleSize().center());
        fitToScreen(layout_);
        KeyBackController::getInstance()->pushViewController(this);
    } else {
        KeyBackController::getInstance()->popViewController(this);
        // The closing touch can come from a node inside this view, whose handler is still running.
        view_->keepUntilFrameEnd();
        view_->removeFromParent();
    }
}

bool ViewHost::isViewVisible() const {
    return view_ && view_->isVisible();
}

bool ViewHost::popView() {
    if (!isViewVisible()) return false;
    show(false);
    return true;
}
