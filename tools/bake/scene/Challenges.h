#pragma once

#include "BattleChecks.h"

namespace bake {

/// Throws BakeError where a row of the Trials' challenges (json/challenge_stages.json) plays a stage that is no
/// challenge's, stands in a group that json/challenge_groups.json lacks, or gives its fixed or barred generals as
/// anything but a list of hids of dic_hero. Warns of a fixed general whom the army may not hold: the challenge then
/// fixes nobody in his place.
std::vector<std::string> challengeWarnings(const fs::path& tables, const std::map<int, int>& stageTypes,
                                           const Armies& armies);

}  // namespace bake
