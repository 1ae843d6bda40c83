#pragma once

namespace engine {
class Node;
}
class BattleControler;

/// What the popup lists when it next opens: 1 strategies, 0 items.
inline int new_select_type = 0;
/// Receives the choice.
inline BattleControler* secondSelectHandler = nullptr;

/// The popup in which the player picks a strategy.
class SecondSelectController {
public:
    static SecondSelectController* getInstance();

    void addParent(engine::Node* parent);
    void show(bool shown);
};
