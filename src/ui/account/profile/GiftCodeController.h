#pragma once

namespace engine {
class Node;
}

/// The dialog that redeems a gift code.
class GiftCodeController {
public:
    static GiftCodeController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
