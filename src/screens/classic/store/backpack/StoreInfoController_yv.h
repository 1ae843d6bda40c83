#pragma once

namespace engine {
class Node;
}

/// Opens and closes the backpack screen: `show(true)`, then `addParent`.
class StoreInfoController_yv {
public:
    static StoreInfoController_yv* getInstance();

    /// Moves the showing screen there.
    void addParent(engine::Node* parent);
    void show(bool visible);
};
