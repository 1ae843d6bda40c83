#pragma once

#include "Plan.h"

/// The steps of a bake. Each looks at its own kind of source and adds jobs and references to the plan.
/// A new kind of source needs a function here and a place in `kSteps` (Baker.cpp).
namespace bake {

void planPlainFiles(Plan& plan);
void planTables(Plan& plan);
void planLayouts(Plan& plan);
void planStrings(Plan& plan);
void planFonts(Plan& plan);
void planArt(Plan& plan);
void planBattleMaps(Plan& plan);
void planStoryMaps(Plan& plan);
void planBigMaps(Plan& plan);
void planSounds(Plan& plan);
void planScenes(Plan& plan);

/// One message, with its place, for each reference of the plan that leads nowhere.
std::vector<std::string> brokenReferences(const Plan& plan);

}  // namespace bake
