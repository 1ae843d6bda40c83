#pragma once

namespace engine {
class Node;
}

/// The recommended gift packs.
class NewGiftController {
public:
    static NewGiftController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
    /// Asks for the offers again, after a payment that may have used one up.
    void updateData();
};
