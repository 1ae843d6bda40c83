#pragma once

#include <functional>
#include <string>

struct StoreLoadData;

/// What both save screens do with a slot. An action that fails has told the player, and has lost nothing.
namespace saves {

/// The slot that the paged slot screen loaded last.
inline int currentSaveSlot = 0;

/// Writes the game, its daily tasks and its replay.
bool saveToSlot(int slot);
bool loadFromSlot(int slot, std::function<void()> afterRestoring);
/// `SaveSlot::Auto` or `SaveSlot::PerRound`; a battle left this way is reported as lost.
bool loadAutomaticSave(int slot, std::function<void()> afterRestoring = {});
/// What the player is asked before an automatic save takes the place of the game: it tells what the save holds, as a
/// slot's row does.
std::string automaticSaveQuestion(int slot, const StoreLoadData& summary);

/// Once on a device: takes over the predecessor game's saves, or stamps this game's with the account's token.
void checkSavesStates();

}  // namespace saves
