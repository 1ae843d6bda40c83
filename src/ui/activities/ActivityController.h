#pragma once

namespace engine {
class Node;
}

/// The way into the activity screen: `getInstance`, `addParent` with the main scene, then `show(true)`.
class ActivityController {
public:
    static ActivityController* getInstance();
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;

protected:
    ~ActivityController() = default;
};
