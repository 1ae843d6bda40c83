#pragma once

namespace engine {
class Node;
}

/// The mailbox.
class EMailController {
public:
    static EMailController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
