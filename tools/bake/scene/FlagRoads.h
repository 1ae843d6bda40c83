#pragma once

#include <map>
#include <string>
#include <vector>

#include "BattleChecks.h"

namespace bake {

/// Warnings of a road that the flags send round for ever: a `scene` line that leads back to a scene passed, from where,
/// with the flags as they stand and nothing on the way round that changes them, a test of flags sends the road the
/// same way again, so that every way on comes back, though the roads reach an ending where the flags go otherwise.
/// `stageTypes` has the "type" of each scene's stage row.
std::vector<std::string> flagRoundWarnings(const ReadScenes& scenes, const std::map<int, int>& stageTypes);

/// Warnings where a story tests a flag below 256 that the scenes before it set only on the far side of a battle, or a
/// battle one that only another battle sets: the battle's `battle` command clears flags 0 to 255, so the test never
/// sees what was chosen.
std::vector<std::string> flagAcrossABattleWarnings(const ReadScenes& scenes, const std::map<int, int>& stageTypes);

}  // namespace bake
