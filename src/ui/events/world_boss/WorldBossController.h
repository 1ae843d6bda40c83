#pragma once

namespace engine {
class Node;
}

/// The world-boss screens.
class WorldBossController {
public:
    static WorldBossController* getInstance();
    void procVar6000();
    void setBossID(int id);
    void addParent(engine::Node* parent);
    void show(bool visible);
};
