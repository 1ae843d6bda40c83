/*
 * Runs a panel's open and close cycle. The close button does not hide the panel itself but reports
 * through showCallback, which the controller points at its own virtual show, so that a tap, the
 * back key and a call from code share one path. That path keeps the back-key controller's list in
 * step with the panel.
 */
#include "ui/common/notices/DropPanel.h"

#include "platform/widgets/Layout.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"

DropPanel::DropPanel(const std::string& layout, const std::string& closeButton, bool masked)
    : root_(widgets::loadLayout(layout)) {
    if (masked) {
        // Added before the layout, so that the mask lies under it.
        addChild(mask_ = MaskGrayLayer::create());
        mask_->setTouchEnabled(false);
    }
    bindClick(widgets::require(root_, closeButton), [this] {
        if (showCallback) showCallback(false);
    });
    addChild(root_);
    setVisible(false);
}

void DropPanel::show(bool visible) {
    if (mask_) {
        mask_->setContentSize(visibleSize());
        mask_->setTouchEnabled(visible);
    }
    // Hiding is left to liftOut's callback, as hiding at once would leave no lift to see.
    if (!visible) return liftOut(root_, [this] { setVisible(false); });
    setVisible(true);
    dropIn(root_);
}

DropPanelController::DropPanelController(DropPanel* panel, int zOrder) : panel_(panel), zOrder_(zOrder) {
    panel_->showCallback = [this](bool visible) { show(visible); };
}

void DropPanelController::addParent(engine::Node* host) {
    if (isAdded || !host) return;
    isAdded = true;
    host->addChild(panel_, zOrder_);
}

void DropPanelController::show(bool visible) {
    panel_->show(visible);
    if (visible)
        KeyBackController::getInstance()->pushViewController(this);
    else
        KeyBackController::getInstance()->popViewController(this);
}

bool DropPanelController::popView() {
    if (!panel_->isVisible()) return false;
    show(false);
    return true;
}
