#pragma once

namespace engine {
class Node;
}

/// The older world-boss screen: one boss of the service's list, its HP, rewards, challenges and sweep.
class WorldBossController {
public:
    static WorldBossController* getInstance();
    /// Fetches the current boss's HP into script variable 6000, some ticks later.
    virtual void procVar6000() = 0;
    virtual void setBossID(int id) = 0;
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;

protected:
    ~WorldBossController() = default;
};
