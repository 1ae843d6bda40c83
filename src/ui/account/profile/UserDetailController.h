#pragma once

namespace engine {
class Node;
}

/// A player's profile.
class UserDetailController {
public:
    static UserDetailController* getInstance();
    void addParent(engine::Node* parent);
    /// 0 is the player himself.
    void setPlayID(int playerId);
    void show(bool visible);
};
