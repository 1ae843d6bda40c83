/*
 * Repeated show(true) calls prompt repeatedly; show(false) passes without a trace.
 */
#include "ui/events/sign_in/SignIn.h"

#include "unbuilt/Unbuilt.h"

SignIn* SignIn::getInstance() {
    static SignIn instance;
    return &instance;
}

void SignIn::show(bool visible) {
    if (visible) unbuilt::screen("SignIn");
}
