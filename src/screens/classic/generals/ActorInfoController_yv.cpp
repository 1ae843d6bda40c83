/*
 * Ties the details screen to one controller that is built on first use and kept; closing only
 * clears and hides the screen, and the next `show(true)` fills it again.
 */
#include "screens/classic/generals/ActorInfoController_yv.h"

#include "platform/engine/base/Immortal.h"
#include "screens/classic/generals/details/ActorInfoImpl_yv.h"

namespace {
constexpr int kDetailScreenOrder = 300;
}

ActorInfoController_yv::ActorInfoController_yv() : ActorInfoController_yv(engine::create<ActorInfoImpl_yv>()) {}

ActorInfoController_yv::ActorInfoController_yv(ActorInfoImpl_yv* screen)
    : ViewHost(screen, screen->layout(), kDetailScreenOrder, true), screen_(screen) {
    screen->onClose = [this] { show(false); };
}

ActorInfoController_yv* ActorInfoController_yv::getInstance() {
    return &engine::immortal<ActorInfoController_yv>();
}

void ActorInfoController_yv::show(bool visible) {
    // With no general set, a request to show is treated as a request to close.
    if (!visible || !current_actor_yv) {
        screen_->clear();
        return ViewHost::show(false);
    }
    if (!isViewVisible()) screen_->open();
    ViewHost::show(true);
}
