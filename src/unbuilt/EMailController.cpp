/*
 * The parent node is not kept: addParent logs one line per run, and show(true) prompts whether or
 * not it was called.
 */
#include "ui/account/profile/EMailController.h"

#include "unbuilt/Unbuilt.h"

EMailController* EMailController::getInstance() {
    static EMailController instance;
    return &instance;
}

void EMailController::addParent(engine::Node*) {
    unbuilt::note("EMailController::addParent");
}

void EMailController::show(bool visible) {
    if (visible) unbuilt::screen("EMailController");
}
