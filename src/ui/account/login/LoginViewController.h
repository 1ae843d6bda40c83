#pragma once

namespace engine {
class Node;
}

/// The login view.
class LoginViewController {
public:
    static LoginViewController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
    void qdLoginShow();
};
