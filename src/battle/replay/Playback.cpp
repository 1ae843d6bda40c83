#include <utility>

#include "app/Chess.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "platform/engine/system/Log.h"
#include "scenes/RedeScreen.h"
#include "script/Script.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/save/CheckedSave.h"
#include "state/save/DSaveHistory.h"

namespace {

constexpr std::string_view kSnapshotSource = "the save in the replay";

}  // namespace

bool BattleReplay::startReplay(std::string_view data) {
    const bool wasPlaying = mode == Mode::Requested || mode == Mode::Playing;
    // Without this save there would be no way back to the player's game.
    if (!wasPlaying && !history->SaveHistory(SaveSlot::Snapshot)) return false;

    mode = Mode::Requested;
    paused = true;
    resetReplay();
    if (!loadReplay(data)) return abandonPlayback(wasPlaying);
    // The snapshot is the whole game as the battle began. A partial restore, as after a challenge, would leave every
    // general as the game has it now, with the levels and experience gained since.
    auto save = CheckedSave::fromSnapshot(snapshot, kSnapshotSource);
    if (!save) return abandonPlayback(wasPlaying);

    save->restore();
    Chess* chess = Chess::getInstance();
    chess->removeAllScreen();
    chess->battleMode = false;
    chess->open<BattleScreen>();
    return true;
}

bool BattleReplay::abandonPlayback(bool wasPlaying) {
    engine::log::warn("The replay is damaged or of another version");
    paused = false;
    // Only an earlier replay can have replaced the player's game.
    if (wasPlaying) {
        loadAutoHis();
    } else {
        mode = Mode::Off;
        resetReplay();
    }
    return false;
}

int16_t BattleReplay::getNextCmd() {
    int16_t code = -1;
    if (loadedCommands) loadedCommands->tryRead(code);
    return code;
}

bool BattleReplay::setupScript(Script* command) {
    return command && loadedCommands && command->setScript(&*loadedCommands);
}

void BattleReplay::addScript(std::unique_ptr<Script> command) {
    playbackList.push_back(std::move(command));
}

Script* BattleReplay::getScript(bool advance) {
    if (commandIndex >= std::ssize(playbackList) - 1) return nullptr;
    if (advance) ++commandIndex;
    return playbackList[commandIndex].get();
}

void BattleReplay::loadAutoHis() {
    Chess* chess = Chess::getInstance();
    chess->removeAllScreen();
    resetReplay();
    const bool restored = history->LoadHistory(SaveSlot::Snapshot);
    mode = Mode::Off;
    if (restored) return appendScreenFromHis();
    // What is in memory is somebody else's game, and must not be played on.
    engine::log::warn("The game from before the replay could not be read");
    chess->ExitToLogo();
}

void BattleReplay::appendScreenFromHis() {
    Chess* chess = Chess::getInstance();
    switch (history->game_state) {
        case GameState::Battle:
            chess->battleMode = true;
            chess->open<BattleScreen>();
            return;
        case GameState::Story:
        case GameState::StageCleared:
            chess->battleMode = history->inStory();
            chess->open<RedeScreen>();
            return;
        default: return;
    }
}

bool BattleReplay::fightAgain() {
    auto save = CheckedSave::fromSnapshot(snapshot, kSnapshotSource);
    if (!save || save->record().game_scene != history->game_scene) return false;
    Chess* chess = Chess::getInstance();
    chess->removeAllScreen();
    mode = Mode::Off;
    const std::vector<int16_t> side = std::exchange(startingSide, {});
    resetReplay();
    save->restore();
    // The side that marched marches again: a battle without an own-force command has no other.
    history->battle_own.clear();
    for (const int16_t id : side)
        if (HistoryActor* general = history->actor(id)) history->battle_own.add(general);
    // A new battle, not a resumed one: it opens as it first did and is recorded anew.
    chess->battleMode = false;
    chess->open<BattleScreen>();
    return true;
}
