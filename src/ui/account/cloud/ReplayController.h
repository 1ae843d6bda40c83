#pragma once

namespace engine {
class Node;
}

/// The list of replays.
class ReplayController {
public:
    static ReplayController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible, int scene, int kind);
};
