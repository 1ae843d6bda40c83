#include "screens/classic/shop/WinConditionPromptController.h"

#include "screens/classic/shop/WinConditionPromptView.h"

WinConditionPromptController* WinConditionPromptController::getInstance() {
    static WinConditionPromptController controller;
    return &controller;
}

void WinConditionPromptController::show(bool shown) {
    singleNode<WinConditionPromptView>()->show(shown);
}

void WinConditionPromptController::addParent(engine::Node* parent) {
    singleNode<WinConditionPromptView>()->addParent(parent);
}
