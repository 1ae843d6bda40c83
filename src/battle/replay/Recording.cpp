#include <fmt/format.h>

#include <utility>

#include "app/Chess.h"
#include "battle/BattleReplay.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "platform/engine/system/Log.h"
#include "script/Script.h"
#include "script/ScriptConfigOwnForce.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/save/DHistoryParser.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

/// A record starts with its version, the stage kind and the lengths of the snapshot and the commands, then this many
/// zeros.
constexpr int kReservedBytes = 16;

std::string readSnapshotSlot() {
    const bool newStore = StoreManager::getInstance()->useNewStore();
    return ChessEncryptReadFile(DHistoryParser::slotFileName(SaveSlot::Snapshot, newStore), true).value_or("");
}

}  // namespace

BattleReplay::BattleReplay() = default;
BattleReplay::~BattleReplay() = default;

void BattleReplay::resetReplay() {
    commandWriter = {};
    loadedCommands.reset();
    loadedStream.clear();
    snapshot.clear();
    startingSide.clear();
    playbackList.clear();
    keptCommand.reset();
    commandIndex = 0;
    battleEntered = false;
}

void BattleReplay::startSaveReplay() {
    firstSave.reset();
    const bool resumed = Chess::getInstance()->battleMode;
    const auto earlier = resumed ? ChessEncryptReadFile(fileName(replaySlot), true) : std::nullopt;
    if (resumed && !earlier) return;

    mode = Mode::Recording;
    resetReplay();
    // Generals won over from the enemy fight on the player's side, but did not march with it.
    for (const HistoryActor* general : history->battle_own)
        if (history->army.contains(general->actorId)) startingSide.push_back(general->actorId);
    const bool saved = history->SaveHistory(SaveSlot::Snapshot);
    if (!resumed) {
        // After a failed write the slot still holds some other battle.
        if (saved) snapshot = readSnapshotSlot();
    } else if (!loadReplay(*earlier)) {
        mode = Mode::Off;
        resetReplay();
    } else if (ScriptConfigOwnForce::chosen.scene != history->game_scene) {
        // Resumed where no sortie chose, as in a new process: the side as it was saved is the one that the own-force
        // command built, and a fight again builds it so, not from the army.
        ScriptConfigOwnForce::chosen = {history->game_scene, startingSide};
    }
}

void BattleReplay::saveScript(Script* command) {
    if (!command || !isRecording()) return;
    command->saveScript(&commandWriter);
    ++commandIndex;
}

void BattleReplay::saveScript(std::unique_ptr<Script> command) {
    saveScript(command.get());
}

void BattleReplay::setScriptToSave(std::unique_ptr<Script> command) {
    keptCommand = std::move(command);
}

void BattleReplay::saveScript() {
    saveScript(std::move(keptCommand));
}

void BattleReplay::movedActorBy32() {
    if (isRecording()) movedByCommand = true;
}

bool BattleReplay::isMovedActorByInstruct32() {
    return std::exchange(movedByCommand, false);
}

std::string BattleReplay::transReplayToData() const {
    DMemoryWriter record;
    record.writeInt(kVersion);
    record.writeInt(qvData->dicGk[history->game_scene].type);
    record.writeInt(static_cast<int32_t>(snapshot.size()));
    record.writeInt(static_cast<int32_t>(loadedStream.size()) + commandWriter.getDataLength());
    record.writeBytes(std::string(kReservedBytes, '\0'));
    record.writeBytes(snapshot);
    record.writeBytes(loadedStream);
    record.writeBytes(commandWriter.bytes());
    return record.bytes();
}

bool BattleReplay::loadReplay(std::string_view data) {
    DMemoryReader record(data);
    int32_t version = 0, snapshotLength = 0, streamLength = 0;
    std::string_view save, stream;
    const bool sound = record.tryRead(version) && record.tryRead(stageKind) && record.tryRead(snapshotLength) &&
                       record.tryRead(streamLength) && version == kVersion && record.trySkip(kReservedBytes) &&
                       record.tryReadBytes(save, snapshotLength) && record.tryReadBytes(stream, streamLength);
    if (!sound) return false;

    snapshot = save;
    loadedStream = stream;
    loadedCommands.emplace(loadedStream);
    return true;
}

std::string BattleReplay::fileName(int slot) {
    return fmt::format("{}_Rpl{}.bin", funConst->GamePath, slot);
}

void BattleReplay::saveScriptWithHis(int slot) {
    if (mode != Mode::Off && !isRecording()) return;
    if (isRecording()) {
        if (ChessEncryptWriteFile(fileName(slot), transReplayToData())) return;
        engine::log::warn("Could not write the replay of slot {}", slot);
    }
    // An older file would not lead up to the save that is in the slot now.
    ChessRemoveFile(fileName(slot));
}

void BattleReplay::loadHis(int slot) {
    replaySlot = slot;
    resetReplay();
}

bool BattleReplay::replayFileExist() const {
    return ChessEncryptReadFile(fileName(replaySlot), true).has_value();
}

void BattleReplay::keepFirstSave(int slot) {
    if (firstSave) return;
    KeptFiles kept;
    kept.saveName = DHistoryParser::slotFileName(slot, StoreManager::getInstance()->useNewStore());
    kept.recordName = fileName(slot);
    auto save = ChessDirectReadFile(kept.saveName, true);
    if (!save) return;
    kept.save = std::move(*save);
    // A battle that is not recorded leaves no replay beside its save.
    kept.record = ChessDirectReadFile(kept.recordName, true).value_or("");
    firstSave = std::move(kept);
}

bool BattleReplay::putBackFirstSave() {
    if (!firstSave) return false;
    const KeptFiles kept = *std::exchange(firstSave, std::nullopt);
    if (!ChessDirectWriteFile(kept.saveName, kept.save)) {
        engine::log::warn("Could not put the first save of the battle back into {}", kept.saveName);
        return false;
    }
    if (kept.record.empty() || !ChessDirectWriteFile(kept.recordName, kept.record)) ChessRemoveFile(kept.recordName);
    return true;
}
