/*
 * Declares the shared access point that shows or hides the backpack screen and gives it a parent
 * node.
 */
#pragma once

namespace engine {
class Node;
}

/// The backpack screen.
class StoreInfoController_yv {
public:
    static StoreInfoController_yv* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
