/*
 * Parenting and data refreshes are logged once per name, out of the player's sight; show(true) is
 * the call that prompts.
 */
#include "ui/shop/NewGiftController.h"

#include "unbuilt/Unbuilt.h"

NewGiftController* NewGiftController::getInstance() {
    static NewGiftController instance;
    return &instance;
}

void NewGiftController::addParent(engine::Node*) {
    unbuilt::note("NewGiftController::addParent");
}

void NewGiftController::show(bool visible) {
    if (visible) unbuilt::screen("NewGiftController");
}

void NewGiftController::updateData() {
    unbuilt::note("NewGiftController::updateData");
}
