#pragma once

#include <string>

class HistoryActor;

/// How a general stands against the current stage.
namespace stageOdds {

/// The three kinds of damage that a mutation (tu bian) lets the enemies resist, in percent.
struct Damage {
    int general = 0, restraint = 0, critical = 0;
};

bool isMutated();
Damage resistances();
Damage increases(const HistoryActor& general);
/// How much of its damage a battle value below the stage's costs it: "37%", or "--".
std::string suppression(HistoryActor& general);
/// The HP of a boss that all players fight together are not told.
bool hidesHp(const HistoryActor& general);

}  // namespace stageOdds
