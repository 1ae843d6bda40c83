#pragma once

namespace engine {
class Node;
}

/// The way into the activity view.
class ActivityController {
public:
    static ActivityController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
