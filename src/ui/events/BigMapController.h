#pragma once

namespace engine {
class Node;
}

/// The map of the realm, from which the later stages are entered.
class BigMapController {
public:
    static BigMapController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
