#pragma once

#include <map>
#include <vector>

#include "../Source.h"

namespace bake {

/// Throws BakeError where a row of the battle rewards (json/battle_rewards.json, which the service pays from) would
/// not pay what it reads as: a kind that no battle asks for, a stage that no victory wins, an id or a count written as
/// text, goods that dic_goldMall and dic_specialItem do not have, a count below 1, a row that an earlier one of its
/// kind shadows. `stageTypes` has the "type" of each scene's stage row, and `sceneFiles` tells which scenes have a
/// battle.
void requireBattleRewards(const fs::path& tables, const std::map<int, int>& stageTypes,
                          const std::vector<fs::path>& sceneFiles);

}  // namespace bake
