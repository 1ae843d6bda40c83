/*
 * addParent logs only its first call, while every show(true) logs and prompts again; show(false)
 * is silent.
 */
#include "ui/activities/ActivitySignInController.h"

#include "unbuilt/Unbuilt.h"

ActivitySignInController* ActivitySignInController::getInstance() {
    static ActivitySignInController instance;
    return &instance;
}

void ActivitySignInController::addParent(engine::Node*) {
    unbuilt::note("ActivitySignInController::addParent");
}

void ActivitySignInController::show(bool visible) {
    if (visible) unbuilt::screen("ActivitySignInController");
}
