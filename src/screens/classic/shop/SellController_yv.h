#pragma once

namespace engine {
class Node;
}

/// The screen that sells goods.
class SellController_yv {
public:
    static SellController_yv* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
