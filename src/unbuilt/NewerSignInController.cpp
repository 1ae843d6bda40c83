/*
 * Attaching and then showing gives an info line for the first addParent and, for each show(true),
 * a warning with a prompt.
 */
#include "ui/events/sign_in/NewerSignInController.h"

#include "unbuilt/Unbuilt.h"

NewerSignInController* NewerSignInController::getInstance() {
    static NewerSignInController instance;
    return &instance;
}

void NewerSignInController::addParent(engine::Node*) {
    unbuilt::note("NewerSignInController::addParent");
}

void NewerSignInController::show(bool visible) {
    if (visible) unbuilt::screen("NewerSignInController");
}
