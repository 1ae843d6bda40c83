/*
 * Attaching to a parent logs one line per run and attaches nothing; only show(true) reaches the
 * player, as a prompt.
 */
#include "ui/activities/ActivityController.h"

#include "unbuilt/Unbuilt.h"

ActivityController* ActivityController::getInstance() {
    static ActivityController instance;
    return &instance;
}

void ActivityController::addParent(engine::Node*) {
    unbuilt::note("ActivityController::addParent");
}

void ActivityController::show(bool visible) {
    if (visible) unbuilt::screen("ActivityController");
}
