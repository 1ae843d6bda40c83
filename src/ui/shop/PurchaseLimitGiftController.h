#pragma once

namespace engine {
class Node;
}

/// The gifts that can be bought a limited number of times in a period (xian gou li bao), collected after payment.
class PurchaseLimitGiftController {
public:
    static PurchaseLimitGiftController* getInstance();
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;
    /// Asks for the offers again, after a payment that may have used one up.
    virtual void updateData() = 0;

protected:
    ~PurchaseLimitGiftController() = default;
};
