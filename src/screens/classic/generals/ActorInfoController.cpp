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
    : ViewHost(panel, panel->layout(), kGeneralPanelOrder, false), panel_(panel) {
    panel->onClose = [] {
        if (const auto closing = std::move(actorInfoControllerImpl())) closing->show(false);
    };
}

ActorInfoController* ActorInfoController::getInstance() {
    auto& instance = actorInfoControllerImpl();
    if (!instance) instance = std::make_unique<ActorInfoController>(engine::create<ActorInfoImpl>(*current_actor));
    return instance.get();
}

bool ActorInfoController::popView() {
    if (!isViewVisible()) return false;
    panel_->CloseScreen();
    return true;
}
