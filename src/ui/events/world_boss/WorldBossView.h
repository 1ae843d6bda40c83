#pragma once

#include <functional>
#include <string>

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Layer.h"

class WorldBossData;
namespace engine {
class EventListener;
}
namespace widgets {
class Widget;
}

/// The older world-boss screen of the layout "ty_worldboss.csb": the boss, its HP, rewards, the challenges left and
/// the time to the end of the event.
class WorldBossView : public engine::Layer {
public:
    static WorldBossView* create();

    /// Bound by the controller to its own `show`.
    std::function<void(bool visible)> showHandler;
    void setWorldBossData(WorldBossData* data) { worldBossData = data; }

    bool init() override;
    void show(bool visible);
    /// Fills every part from the boss's data.
    void onShow();
    /// The reward icons of goods ids joined by "&".
    void addAwards(const std::string& rewards);
    void secondsUpdate(float dt);

    widgets::Widget* root() const { return root_; }

private:
    void initcsbFiles();
    void challenge();
    void sweep();
    /// The toast that the event is over, after which the screen closes.
    void endOfEvent(float seconds);
    void regUIEvent();
    void removeUIEvent();

    WorldBossData* worldBossData = nullptr;
    widgets::Widget* root_ = nullptr;
    engine::Ref<engine::EventListener> uiListener_;
    float refreshSeconds_ = 0;
};
