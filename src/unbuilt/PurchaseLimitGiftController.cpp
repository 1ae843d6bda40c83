/*
 * updateData and addParent go through note, so repeated refreshes add a single log line and never
 * disturb the player. show(true) goes through screen and prompts each time.
 */
#include "ui/shop/PurchaseLimitGiftController.h"

#include "unbuilt/Unbuilt.h"

PurchaseLimitGiftController* PurchaseLimitGiftController::getInstance() {
    static PurchaseLimitGiftController instance;
    return &instance;
}

void PurchaseLimitGiftController::addParent(engine::Node*) {
    unbuilt::note("PurchaseLimitGiftController::addParent");
}

void PurchaseLimitGiftController::show(bool visible) {
    if (visible) unbuilt::screen("PurchaseLimitGiftController");
}

void PurchaseLimitGiftController::updateData() {
    unbuilt::note("PurchaseLimitGiftController::updateData");
}
