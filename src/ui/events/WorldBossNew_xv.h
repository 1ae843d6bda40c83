#pragma once

#include <cstdint>

/// The world boss's HP bar in a battle.
class WorldBossNew_xv {
public:
    static WorldBossNew_xv* getInstance();

    /// A positive change is a loss.
    void setWorldBossHpChange(int64_t change, int unit);
};
