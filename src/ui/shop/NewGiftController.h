#pragma once

namespace engine {
class Node;
}

/// The recommended gift packs (tui jian li bao): up to three packs of the gift that the service names, each bought once
/// with real money.
class NewGiftController {
public:
    static NewGiftController* getInstance();
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;
    /// Asks for the offers again, after a payment that may have used one up.
    virtual void updateData() = 0;

protected:
    ~NewGiftController() = default;
};
