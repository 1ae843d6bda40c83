#pragma once

#include <cstdint>

#include "state/History.h"
#include "ui/events/world_boss/WorldBossBattle.h"

namespace boss_fight {

/// The boss is the scene's unit 19, counted from 1.
constexpr const char* kBossUnits = "19";
constexpr int kBossUnitIndex = 18;

/// A battle against boss `bossId` in which the player's first general took `damage` off the boss, as the battle has
/// counted it when it ends.
inline void tookOffTheBoss(int bossId, int64_t damage) {
    history->battle_mode = BattleKind::WorldBoss;
    history->world_boss_battle->SetBOSSID(bossId);
    history->world_boss_battle->setBossIDs(kBossUnits);
    history->world_boss_battle->PreProcHurt(0, kBossUnitIndex, damage);
}

}  // namespace boss_fight
