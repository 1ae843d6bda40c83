/*
 * Getting the instance logs nothing; show(true) prompts every time, and show(false) is ignored.
 */
#include "ui/events/sign_in/NewbieSignIn.h"

#include "unbuilt/Unbuilt.h"

NewbieSignIn* NewbieSignIn::getInstance() {
    static NewbieSignIn instance;
    return &instance;
}

void NewbieSignIn::show(bool visible) {
    if (visible) unbuilt::screen("NewbieSignIn");
}
