/*
 * Keeps one controller for the older panel of a general, built on demand by `getInstance` and
 * ended by the panel's `onClose`. The next opening therefore starts with a fresh panel for whoever
 * is in `current_actor` then.
 */
#include "screens/classic/generals/ActorInfoController.h"

#include <memory>

#include "platform/engine/base/Immortal.h"
#include "screens/classic/generals/panel/ActorInfoImpl.h"

namespace {

constexpr int kGeneralPanelOrder = 60;

std::unique_ptr<ActorInfoController>& actorInfoControllerImpl() {
    return engine::immortal<std::unique_ptr<ActorInfoController>>();
}

}  // namespace

ActorInfoController::ActorInfoController(ActorInfoImpl* panel)
    : ViewHost(panel, panel ? panel->layout() : nullptr, kGeneralPanelOrder, false), panel_(panel) {
    if (!panel) return;
    // The controller is moved out of the shared slot first, so the slot is already empty while
    // `show(false)` runs. The local pointer then destroys the controller at the end of the `if`.
    panel->onClose = [] {
        if (const auto closing = std::move(actorInfoControllerImpl())) closing->show(false);
    };
}

ActorInfoController* ActorInfoController::getInstance() {
    auto& instance = actorInfoControllerImpl();
    // With nobody to show there is no panel, and the next opening for a general builds one.
    if (!instance || (!instance->panel_ && current_actor))
        instance = std::make_unique<ActorInfoController>(current_actor ? engine::create<ActorInfoImpl>(*current_actor)
                                                                       : nullptr);
    return instance.get();
}

bool ActorInfoController::popView() {
    if (!panel_ || !isViewVisible()) return false;
    panel_->CloseScreen();
    return true;
}
