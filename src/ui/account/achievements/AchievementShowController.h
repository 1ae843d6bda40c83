#pragma once

namespace engine {
class Node;
}

/// The codex of items (tu jian): every item that can be collected, and the ones the player has held.
class AchievementShowController {
public:
    static AchievementShowController* getInstance();
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;

protected:
    ~AchievementShowController() = default;
};
