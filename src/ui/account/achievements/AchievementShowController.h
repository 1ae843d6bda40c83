#pragma once

namespace engine {
class Node;
}

/// The achievements screen, with the codex.
class AchievementShowController {
public:
    static AchievementShowController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
