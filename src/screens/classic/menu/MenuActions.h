#pragma once

#include <optional>
#include <string>

#include "ui/common/ScreenTools.h"

class ScriptHandler;

/// What the buttons of several bars do alike.
namespace menu {

/// A stage's "type".
enum class StageType { Unknown = -1, Plain = 0, Story = 1, Challenge = 2, ChallengeLocked = 3, Special = 5 };
/// Unknown when the stage table has no row for the current scene.
StageType currentStageType();

// Most screens want their parent first; the older ones are shown first.
template <class Controller>
void attachAndShow() {
    Controller::getInstance()->addParent(mainScene());
    Controller::getInstance()->show(true);
}
template <class Controller>
void showAndAttach() {
    Controller::getInstance()->show(true);
    Controller::getInstance()->addParent(mainScene());
}

/// Whether a scene's save-lock holds, for the bars that show their save button greyed while it does.
bool savingLocked();
/// True, with the word that the game cannot be saved here, while a scene's save-lock holds: it forbids the player's
/// saving wherever he asks for it. The automatic saves go on.
bool refusesSaving();
void openSaveList();
void openLoadList();

/// The sortie of the editions that have no sortie screen.
void sendWholeArmy();
/// The sortie screen, told about the world boss if one is waiting.
void openSortieScreen();
/// The sortie of the menu bar and of a task's go-to: the own army's skins refreshed, the whole army sent or the sortie
/// screen opened, as the edition does it, and the menu bar left hidden.
void startSortie();

/// Marks the challenge and saves the story for the way back. Without that save it tells the player, puts the variables
/// back and returns false.
bool keepStoryForReturn(std::optional<int> analyticsTag);
/// Saves the story for the way back and loads another scene's script; the caller opens its screen. Without that save it
/// tells the player and changes nothing.
bool leaveStoryFor(int scene, ScriptHandler& script, std::optional<int> analyticsTag);
/// Saves the story and goes to the challenge hall. Without that save it tells the player and changes nothing.
bool enterChallengeHall(ScriptHandler& script, int analyticsTag);
/// Loads the story that `enterChallengeHall` saved. When that can't be read it tells the player and changes nothing.
bool leaveChallengeHall(std::optional<int> analyticsTag);
/// The player is in the challenge hall, or the game has none.
bool isChallengeClosed();

/// Asks whether to end the player's phase, if a battle is on.
void askToEndRound();
void setAutoPlay(bool on);
/// What the dialog of the conditions sends when it closes.
inline constexpr int kShowGoalArea = 120;
/// The battle's conditions and its duels.
std::string winConditionText();
void askToLeaveGame(std::function<void()> onConfirm);

/// Reports "r_scene_<what>" in a story scene and "s_scene_<what>" in a battle.
void reportSceneEvent(const std::string& what);

}  // namespace menu
