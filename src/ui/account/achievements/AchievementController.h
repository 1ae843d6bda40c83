#pragma once

namespace engine {
class Node;
}

/// The achievements board of the layout screens.
class AchievementController {
public:
    static AchievementController* getInstance();
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;

protected:
    ~AchievementController() = default;
};
