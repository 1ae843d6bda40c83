#include "ui/activities/NewbieSignIn.h"

#include "unbuilt/Unbuilt.h"

NewbieSignIn* NewbieSignIn::getInstance() {
    static NewbieSignIn instance;
    return &instance;
}

void NewbieSignIn::show(bool visible) {
    if (visible) unbuilt::screen("NewbieSignIn");
}
