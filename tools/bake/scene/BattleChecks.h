#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SceneNames.h"
#include "Statements.h"

namespace bake {

/// A warning for each section of a battle's events that shows something (a talk, a unit brought on, a duel) and does
/// nothing to stop its trigger passing again: as the events run again after each pass that showed something, the
/// battle would never go on.
std::vector<std::string> eventSectionWarnings(const std::vector<Statement>& statements);

/// A warning for each unit of a battle's tables that stands hidden and that no `reveal` of the battle names: he would
/// never come on. None when the battle reveals by place or by area, which the bake cannot follow.
std::vector<std::string> hiddenUnitWarnings(const std::vector<Statement>& statements);

/// A warning for each flag that a `flags on=` test needs and that no scene sets: a misspelt number, which keeps the
/// test from ever passing. None when a scene sets a flag whose number comes from a variable.
std::vector<std::string> unsetFlagWarnings(const std::vector<fs::path>& sceneFiles);

/// The statements of each scene file, read once for the checks that look across scenes.
using ReadScenes = std::map<fs::path, std::vector<Statement>>;

/// Who is in the player's army at each battle, as far as the scenes tell.
class Armies {
public:
    Armies(const ReadScenes& scenes, const SceneNames& names);

    /// Whom the stories of the main line before the battle of the scene surely joined, with the line that joined each;
    /// for a battle off the main line, a challenge, those of the first story.
    const std::map<int, std::string>& sureAt(int scene) const;
    /// The general that a statement names first, when it names one by name or number.
    static std::optional<int> generalOf(const Statement& statement, const SceneNames& names,
                                        std::string_view table = {});

    std::map<int, const std::vector<Statement>*> battles;  ///< by scene
    std::map<int, std::string> joining;                    ///< whom some scene joins to the army, and the first line
    std::map<int, std::string> leaving;                    ///< whom some scene lets go, and the first line that does

private:
    std::map<int, const std::vector<Statement>*> stories_;
    std::map<int, std::map<int, std::string>> sure_;
};

/// Throws BakeError where a battle places a general on two sides: among its friends or enemies while he is in the
/// player's army, which the stories of the main line before it surely joined him to, or among both its friends and its
/// enemies.
void requireOneSide(const Armies& armies, const SceneNames& names);

/// Throws BakeError where a battle's duel names a general whom none of its tables places and no scene joins to the
/// army.
void requireDuellersInTheBattle(const Armies& armies, const SceneNames& names);

}  // namespace bake
