#pragma once

#include <cstdint>

namespace engine {
class Node;
}

/// The world boss's HP bar in a battle.
class WorldBossNew_xv {
public:
    static WorldBossNew_xv* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
    void removeFromParent();
    static void setNull();
    void setWorldBossHp(int64_t hp, int unit);
    void setWorldBossMaxHp(int64_t hp, int unit);

    /// A positive change is a loss.
    void setWorldBossHpChange(int64_t change, int unit);
};
