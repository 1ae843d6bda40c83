#pragma once

namespace engine {
class Node;
}

/// The way into the sign-in activity.
class ActivitySignInController {
public:
    static ActivitySignInController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
