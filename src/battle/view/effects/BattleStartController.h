#pragma once

namespace engine {
class Node;
}

/// The popup that announces the start of the fight. It closes itself.
class BattleStartController {
public:
    static BattleStartController* getInstance();

    void show(bool visible);
    void addParent(engine::Node* parent);
};
