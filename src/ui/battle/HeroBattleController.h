#pragma once

namespace engine {
class Node;
}
class BattleAI;
class BattleControler;

/// The panel that shows the expected exchange of a direct attack, for the player to confirm or cancel.
class HeroBattleController {
public:
    static HeroBattleController* getInstance();

    void setBattleController(BattleControler* controller);
    void setBattleAI(BattleAI* ai);
    void addParent(engine::Node* parent);
    void show(bool shown);
};
