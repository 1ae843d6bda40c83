#pragma once

namespace engine {
class Node;
}

/// The newcomer's sign-in.
class NewerSignInController {
public:
    static NewerSignInController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
