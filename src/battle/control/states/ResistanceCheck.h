#pragma once

#include <string>

struct GKInfoAttr;

/// On a mutation (tu bian) stage: the names of the bonuses in which no own general matches the enemies' resistance,
/// one after the other. Empty when the army is up to all three.
std::string unmetResistances(const GKInfoAttr& stage);
