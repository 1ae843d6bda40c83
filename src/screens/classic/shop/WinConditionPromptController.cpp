/*
 * Forwards both calls to one shared WinConditionPromptView and keeps no state itself. Call
 * show(true) before addParent, because the view ignores a new parent while it is closed.
 */
#include "screens/classic/shop/WinConditionPromptController.h"

#include "platform/engine/base/Immortal.h"
#include "screens/classic/shop/WinConditionPromptView.h"

WinConditionPromptController* WinConditionPromptController::getInstance() {
    return &engine::immortal<WinConditionPromptController>();
}

void WinConditionPromptController::show(bool shown) {
    singleNode<WinConditionPromptView>()->show(shown);
}

void WinConditionPromptController::addParent(engine::Node* parent) {
    singleNode<WinConditionPromptView>()->addParent(parent);
}
