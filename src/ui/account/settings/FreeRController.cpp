/*
 * Keeps one layer for the whole run, which is attached to a parent, shown, and detached again when
 * hidden.
 */
#include "ui/account/settings/FreeRController.h"

#include "platform/engine/base/Immortal.h"
#include "ui/common/KeyBackController.h"

FreeRController* FreeRController::getInstance() {
    return &engine::immortal<FreeRController>();
}

void FreeRController::addParent(engine::Node* parent) {
    constexpr int kZOrder = 80;
    // A layer has one parent at a time, so a further call changes nothing until show(false) has
    // detached it.
    if (!view_->getParent()) parent->addChild(view_, kZOrder);
}

void FreeRController::show(bool visible) {
    view_->setVisible(visible);
    if (visible) return KeyBackController::getInstance()->pushViewController(this);
    KeyBackController::getInstance()->popViewController(this);
    view_->removeFromParent();
}

bool FreeRController::popView() {
    if (!view_->isVisible()) return false;
    show(false);
    return true;
}
