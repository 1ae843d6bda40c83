/*
 * No code is taken here: addParent leaves a single log line per run, and show(true) prompts the
 * player on every call.
 */
#include "ui/account/profile/GiftCodeController.h"

#include "unbuilt/Unbuilt.h"

GiftCodeController* GiftCodeController::getInstance() {
    static GiftCodeController instance;
    return &instance;
}

void GiftCodeController::addParent(engine::Node*) {
    unbuilt::note("GiftCodeController::addParent");
}

void GiftCodeController::show(bool visible) {
    if (visible) unbuilt::screen("GiftCodeController");
}
