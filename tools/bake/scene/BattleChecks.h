#pragma once

#include <string>
#include <vector>

#include "SceneNames.h"
#include "Statements.h"

namespace bake {

/// A warning for each section of a battle's events that shows something (a talk, a unit brought on, a duel) and does
/// nothing to stop its trigger passing again: as the events run again after each pass that showed something, the
/// battle would never go on.
std::vector<std::string> eventSectionWarnings(const std::vector<Statement>& statements);

/// Throws BakeError where a battle places a general on two sides: among its friends or enemies while he is in the
/// player's army, which the stories of the main line before it surely joined him to, or among both its friends and its
/// enemies; and where a battle's duel names a general whom none of its tables places and no scene joins to the army.
void requireOneSide(const std::vector<fs::path>& sceneFiles, const SceneNames& names);

}  // namespace bake
