#pragma once

namespace engine {
class Node;
}

/// The real-name verification.
class IdentityVerifyController {
public:
    static IdentityVerifyController* getInstance();

    void addParent(engine::Node* parent);
    void setInShoppingmall(bool inMall);
    void show(bool visible);
    void hideCloseBtn();
};
