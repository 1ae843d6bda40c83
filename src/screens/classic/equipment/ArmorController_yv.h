#pragma once

namespace engine {
class Node;
}

/// The equipment screen.
class ArmorController_yv {
public:
    static ArmorController_yv* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
