/*
 * Passes calls on to the one backpack screen and keeps no state of its own, so each call looks the
 * screen up afresh.
 */
#include "screens/classic/store/backpack/StoreInfoController_yv.h"

#include "platform/engine/base/Immortal.h"
#include "screens/classic/store/backpack/StoreInfoScreenImpl_yv.h"

StoreInfoController_yv* StoreInfoController_yv::getInstance() {
    return &engine::immortal<StoreInfoController_yv>();
}

void StoreInfoController_yv::addParent(engine::Node* parent) {
    StoreInfoScreenImpl_yv* screen = StoreInfoScreenImpl_yv::current();
    // With no current screen, or with the screen already under this parent, nothing is moved.
    if (!screen || !parent || screen->getParent() == parent) return;
    screen->removeFromParent();
    parent->addChild(screen, StoreInfoScreenImpl_yv::kZOrder);
}

void StoreInfoController_yv::show(bool visible) {
    if (visible)
        StoreInfoScreenImpl_yv::getInstance()->show();
    else if (StoreInfoScreenImpl_yv* screen = StoreInfoScreenImpl_yv::current())
        screen->close();
}
