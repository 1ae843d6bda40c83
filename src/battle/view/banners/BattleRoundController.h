#pragma once

namespace engine {
class Node;
}

/// The banner at the start of a phase.
class BattleRoundController {
public:
    static BattleRoundController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
