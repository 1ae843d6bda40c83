#pragma once

namespace engine {
class Node;
}

/// The gifts that can be bought a limited number of times.
class PurchaseLimitGiftController {
public:
    static PurchaseLimitGiftController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
    /// Asks for the offers again, after a payment that may have used one up.
    void updateData();
};
