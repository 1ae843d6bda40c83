#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SceneNames.h"
#include "Statements.h"

namespace bake {

/// Warnings where a story's sortie withdraws the menu while the free walk that it began is still on: its list would
/// run again at every tap, with no menu, no battle and no button, had the game not ended the walk itself.
std::vector<std::string> freeWalkWarnings(const std::vector<Statement>& story);

/// Throws BakeError at the `battle-chosen` of a march that runs to the end of the story's lists with the menu still
/// offered, as where its block lacks `menu no`: the game turns back to the menu, and no March ever begins the battle.
/// `mayBeSet` has the flags that some scene sets, as `flagsThatScenesSet` finds them; `sceneEnd` is as `storyWays` has
/// it.
void requireAMarchThatLeavesTheMenu(const std::vector<Statement>& story, const std::optional<std::set<int>>& mayBeSet,
                                    bool sceneEnd = false);

/// Warnings where a free walk begins in a list that shows something outside every block, a talk, a caption or a choice:
/// the walk runs its list again from the top at every tap, and that shows again each time, a choice to be answered
/// anew.
std::vector<std::string> walkReplayWarnings(const std::vector<Statement>& story);

/// Throws BakeError where a story that goes on to a battle offers the menu, or a free walk that brings it up, and
/// nothing in it gives the sortie its seats, or gives it none: March would open with no seat and greyed, and only Load
/// would lead out. Warns where the seats are set only in a block or a list that may not have run by then.
std::vector<std::string> seatWarnings(const std::vector<Statement>& story, bool goesToABattle);

/// Warnings where a battle's side has a seat that no `place` line of the battle puts on a cell: the seats are those of
/// its `own-force`, or of its story's sortie (`sortie-limit`) where that offers more. The general in such a seat is on
/// the field where his last battle left him, as likely as not among the enemy.
std::vector<std::string> unplacedSeatWarnings(const std::vector<Statement>& battle,
                                              const std::vector<Statement>* story);

/// Throws BakeError where no section of a battle can end it won: an `end` that no `lose` before it in its section
/// turns into a defeat. Without one the battle goes on for ever once every enemy has fallen.
void requireAWayToWin(const std::vector<Statement>& battle, const std::string& file);

/// Warnings of a battle that no section can lose nor end at its defeat, which runs on past its last round, and of an
/// enemy leader whose fall wins it and whom no unit of the player's side can walk up to.
std::vector<std::string> battleEndWarnings(const std::vector<Statement>& battle, const SceneNames& names);

/// Warnings where a section of a battle's events sets the round limit (`round-limit`) below the least round at which
/// its trigger lets it run: the battle is past the limit as it is set, and its next test of defeat loses it.
std::vector<std::string> roundLimitWarnings(const std::vector<Statement>& battle);

/// Warnings where a battle tests a flag below 256 that only a story sets: the battle's `battle` command clears flags
/// 0 to 255, so what the story chose is gone by the time the battle asks.
std::vector<std::string> clearedFlagWarnings(const std::vector<fs::path>& sceneFiles);

/// What the scenes do to the integer variables below those that the game and the service write themselves: which a
/// line counts away from the 0 of a new game, and, of the others, the first line that counts one by nothing.
struct VariableCounts {
    std::set<int> counted;
    std::map<int, std::string> countedByNothing;
};

/// None where a line counts a variable that a variable or a pointer names, which may be any.
std::optional<VariableCounts> variablesThatScenesCount(const std::map<fs::path, std::vector<Statement>>& scenes);

/// Warnings at each `var-is` of a story that tests a variable that no scene counts against a value that the 0 which it
/// then holds never meets: the test never passes, and what its block does, a way on among it, is lost. That is so of a
/// variable below those of the game's, and of one that the game writes only away from the story's road
/// (`kUnseenGameVariables`), unless the story is `away` itself: on a road from the challenges' hall or a decisive
/// battle, where the game may have set it.
std::vector<std::string> uncountedVariableWarnings(const std::vector<Statement>& story,
                                                   const std::optional<VariableCounts>& counts, bool away = false);

/// Warnings at each `chance` of a story whose percent is 0 or below: the test never passes, and what its block does, a
/// way on among it, is lost.
std::vector<std::string> neverPassingChanceWarnings(const std::vector<Statement>& story);

/// The name of each item of `dicItem` (json/dic_item.json) that the game holds as a count, not as a piece of gear, by
/// its good_id, which is the item's number in a scene.
std::map<int, std::string> itemsHeldAsACount(const fs::path& dicItem);

/// The name of each item of `dicItem` that the game holds as pieces of gear in the bag, by its good_id.
std::map<int, std::string> itemsHeldAsPieces(const fs::path& dicItem);

/// Warnings at each `items` of a story that counts among the consumables an item of `heldAsPieces`, which never
/// stands there, against a value that the count of 0 never meets.
std::vector<std::string> consumableCountOfGearWarnings(const std::vector<Statement>& story,
                                                       const std::map<int, std::string>& heldAsPieces);

/// Warnings at each `items` of a story that counts among the gear an item of `heldAsACount`, which never stands
/// there, against a value that the count of 0 never meets: what its block does, a way on among it, is lost.
std::vector<std::string> gearCountOfAConsumableWarnings(const std::vector<Statement>& story,
                                                        const std::map<int, std::string>& heldAsACount);

}  // namespace bake
