/*
 * Opening this screen gives the player the not-available prompt and nothing else; the parent,
 * item, actor and modify flag passed in beforehand are dropped.
 */
#include "ui/items/AccessoryController.h"

#include "unbuilt/Unbuilt.h"

AccessoryController* AccessoryController::getInstance() {
    static AccessoryController instance;
    return &instance;
}

void AccessoryController::addParent(engine::Node*) {}
void AccessoryController::setHistoryGood(HistoryGood*, const std::string&, const std::string&) {}
void AccessoryController::setHistoryActor(HistoryActor*) {}
void AccessoryController::setModify(bool) {}

// Stays false even after show(true), as no shown state is kept.
bool AccessoryController::isShown() const {
    return false;
}

void AccessoryController::show(bool visible) {
    if (visible) unbuilt::screen("AccessoryController");
}
