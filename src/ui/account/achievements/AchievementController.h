#pragma once

namespace engine {
class Node;
}

/// The older achievements screen.
class AchievementController {
public:
    static AchievementController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
