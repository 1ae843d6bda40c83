#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "state/History.h"
#include "state/history/WorldBossBattle.h"
#include "support/Paths.h"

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

/// Plays `play` in a second game on `variant` against the service at `serviceAddress`, its data in `folder`/other and
/// its log beside; the exit code of that game, 0 when the play held.
inline int playAnotherGame(const std::string& serviceAddress, const char* variant, const std::filesystem::path& folder,
                           const std::string& play) {
    const std::string command = "QVGAME_API_HOST=" + serviceAddress + " " + (support::binaryDir() / "qvgame").string() +
                                " --headless --seed 1 --variant " + variant + " --data " + (folder / "other").string() +
                                " --play " + play + " > " + (folder / "other.log").string() + " 2>&1";
    return std::system(command.c_str());
}

}  // namespace boss_fight
