#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Statements.h"

namespace bake {

/// One way that the game may take through a story, to where it leaves the story's lists or stops in them.
struct StoryWay {
    enum class End {
        Leaves,  ///< by `scene story:N` or `ending`
        Battle,  ///< the lists run out with no menu offered: the battle of `battle` begins
        Stands,  ///< the march runs out of lists with the menu still offered: the hub turns free again, no battle
        Waits,   ///< the lists run out with the menu offered, and the player clicks or marches from there
    };
    End end = End::Battle;
    bool marching = false;  ///< on the march that the sortie begins
    bool clicked = false;   ///< from a click on a general, with the menu offered
    /// Where it ends: the `scene` or `ending` line, or the last line of the lists that it runs out of.
    std::string place;
    /// The scene whose battle follows: the story's own, or one that `scene battle:N` has named; none for its own.
    std::optional<int> battle;
    /// The place of the `battle-chosen` that the march passed, on a march.
    std::string sortie;
    /// The place of the last test on the way whose outcome another way did not share, and whether it passed.
    std::string fork;
    bool forkPassed = false;
    /// The `goto` of a loop that never waits, which the game stops at, ending the list there, on the way.
    std::string loop;
    /// Of a way that waits: no tap of the player's nor the march from there ever leads out of the story, by a
    /// `scene story:N` or an `ending`, or into a battle.
    bool stranded = false;
    /// The places of the `free-walk` that began the last walk on the way, of the `free-walk none` that ended it, and
    /// of the last `menu` that offered the menu; empty for none.
    std::string walk, walkEnded, menu;
};

/// Every way that the game may take through a story: from its first list to where it leaves, begins its battle or
/// waits for the player; and from where it waits, every click and the march, as the game runs them. During a free
/// walk the march ends the walk and goes on from the story's first `battle-chosen` from the walk's list on. A test
/// of flags, a choice's cases and an `else` are told as the way has them, and a flag that `mayBeSet` lacks is clear;
/// any other test may pass or fail. Without `marches` the player never marches, as from a menu whose March has no
/// seat. With `sceneEnd`, the edition's D_SCENE_END set, a story's `end` ends its list as the game's does; without
/// it the list runs on past it. Nothing when the ways are too many to follow.
/// Whether a story's `command` ends the list that it runs in, by the game's own rule
/// (`ScriptHandler::endsAStorysList`), with `sceneEnd` where the edition sets D_SCENE_END.
bool endsTheList(std::string_view command, bool sceneEnd);
/// Where a story stands once its `command` has run in list `list` of `lists` during a free walk, by the game's own
/// rule (`ScriptHandler::walkListAfter`): an `end` moves the walk on to the next list.
int walkListAfter(std::string_view command, int list, int lists);

std::optional<std::vector<StoryWay>> storyWays(const std::vector<Statement>& story,
                                               const std::optional<std::set<int>>& mayBeSet = std::nullopt,
                                               bool marches = true, bool sceneEnd = false);

/// The statements, not tests, that some way through a story runs before the player marches, as `storyWays` follows
/// them: a free walk holds the taps in its own list, so the lists after it run only on the march. Nothing when the ways
/// are too many to follow.
std::optional<std::set<const Statement*>> runBeforeTheMarch(const std::vector<Statement>& story,
                                                            const std::optional<std::set<int>>& mayBeSet,
                                                            bool sceneEnd = false);

/// A warning at each `clicked` of a story that no tap of the player's reaches: the game tests a click only in the run
/// of a list that a tap begins, as `storyWays` follows them, so a walk's clicks in a later list than the walk's are
/// never heard.
std::vector<std::string> unheardClickWarnings(const std::vector<Statement>& story, bool sceneEnd = false);

/// The place of each `free-walk` of a story whose list has an `end` outside every block after it, by the place of
/// that end: without `sceneEnd` the end moves the walk on to the next list as the walk begins, before any tap, so no
/// click of the walk's list is heard.
std::map<std::string, std::string> endsMovingWalksOn(const std::vector<Statement>& story, bool sceneEnd = false);

/// A warning at each `clicked`, after a `clear-stage`, of a general whom no line of the story puts on its stage
/// (`appear`, `appear*` or `face-appear`), and at each after a `disappear` outside every block took him off, with no
/// such line after it, which an earlier tap may have run: a tap finds only a general who stands there, so no click on
/// him is ever heard. Before a `clear-stage` whoever stood there in the story before may still stand; a story that
/// names one on its stage by a variable or by id is not judged.
std::vector<std::string> offStageClickWarnings(const std::vector<Statement>& story);

/// Stops at a `free-walk` that no way begins because an earlier walk holds every tap in its own list and never ends
/// there: the game comes to it only on the march, where a walk does not begin.
void requireWalksThatBegin(const std::vector<Statement>& story, const std::optional<std::set<int>>& mayBeSet,
                           bool sceneEnd = false);

/// The flags that some scene sets; none where one sets a flag that a variable names, which may be any.
std::optional<std::set<int>> flagsThatScenesSet(const std::map<fs::path, std::vector<Statement>>& scenes);

/// The words of a way's fork for a message: "where case 1 (R_10.scene:14) does not pass".
std::string forkWords(const StoryWay& way);

}  // namespace bake
