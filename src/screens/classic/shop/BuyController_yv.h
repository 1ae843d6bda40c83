#pragma once

namespace engine {
class Node;
}

/// The screen that buys goods.
class BuyController_yv {
public:
    static BuyController_yv* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
