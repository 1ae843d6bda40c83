#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"

class Script;

/// Records a battle as the save it began from and the commands run since, and plays such a record back. The code lives
/// in battle/replay/.
class BattleReplay {
public:
    /// `Requested` lasts until the new battle's controller has rebuilt the commands.
    enum class Mode : int32_t { Off = 0, Recording = 1, Requested = 3, Playing = 4 };

    static constexpr int32_t kVersion = 1002;

    BattleReplay();
    ~BattleReplay();

    int getReplayVersion() const { return kVersion; }
    bool isRecording() const { return mode == Mode::Recording; }
    /// Forgets the record. The mode, the pause and the slot stay.
    void resetReplay();

    // ---- Recording. The commands are written only while it is on.

    /// A resumed battle goes on with the replay file of its slot, and is not recorded without one.
    void startSaveReplay();
    void saveScript(Script* command);
    /// For a command that was made only for the record.
    void saveScript(std::unique_ptr<Script> command);
    /// Holds back a walk, which the player may still undo, in place of the one held before.
    void setScriptToSave(std::unique_ptr<Script> command);
    /// Writes the command that was held back, if any.
    void saveScript();
    /// The walk under way comes from a move command, which is recorded by itself.
    void movedActorBy32();
    /// Answers once.
    bool isMovedActorByInstruct32();

    /// The bytes of a replay file or an upload.
    std::string transReplayToData() const;
    std::string stopSaveReplay() const { return transReplayToData(); }

    // ---- The replay file beside each save slot

    static std::string fileName(int slot);
    /// Writes the slot's file while recording; while off, removes it.
    void saveScriptWithHis(int slot);
    /// That slot has been loaded.
    void loadHis(int slot);
    bool replayFileExist() const;
    /// Keeps the files of `slot` as the battle first writes them, the slot's save and its replay, from the first call
    /// after the battle began on.
    void keepFirstSave(int slot);
    /// Puts back into their slot the files that `keepFirstSave` kept, so that a lost battle leaves its first turn
    /// there in place of its last. False, with the slot as it was, when none were kept or they could not be written.
    bool putBackFirstSave();

    // ---- Playback

    /// False for another version or a cut record.
    bool loadReplay(std::string_view data);
    /// Puts the running game aside and opens the recorded battle. When that can't be done the game goes on, and the
    /// answer is false.
    bool startReplay(std::string_view data);
    /// The next code of the loaded record; -1 at its end.
    int16_t getNextCmd();
    /// Lets the command read its record. False when that is cut short.
    bool setupScript(Script* command);
    void addScript(std::unique_ptr<Script> command);
    /// The command to play, after moving on with `advance`. Null from the last command on, which is never played.
    Script* getScript(bool advance);
    /// Ends playback and returns to the game as it was before.
    void loadAutoHis();
    /// Opens the screen that the game state calls for.
    void appendScreenFromHis();
    /// Puts the game back as the recorded battle began, and fights that battle again. False, with nothing changed,
    /// when no save of its start is at hand.
    bool fightAgain();

    /// The opening screens are over.
    void enteredBattle() { battleEntered = true; }
    bool isReplayEnteredBattle() const { return battleEntered; }

    Mode mode = Mode::Off;
    bool paused = false;
    int32_t stepDelay = 0;     ///< ticks between two steps of playback
    int32_t commandIndex = 0;  ///< commands written, or the one being played
    int32_t replaySlot = 0;    ///< the save slot whose replay file belongs to the running game
    int32_t stageKind = 0;     ///< of the last loaded record

private:
    bool abandonPlayback(bool wasPlaying);

    std::string snapshot;  ///< a save file out of its container
    /// The own side as the record began. A story's save, as the snapshot of a battle begun from the story is, holds
    /// none.
    std::vector<int16_t> startingSide;
    std::string loadedStream;
    std::optional<DMemoryReader> loadedCommands;  ///< reads `loadedStream`
    DMemoryWriter commandWriter;
    std::vector<std::unique_ptr<Script>> playbackList;
    std::unique_ptr<Script> keptCommand;
    bool movedByCommand = false;
    /// The files of a slot, by their names.
    struct KeptFiles {
        std::string save, saveName, record, recordName;
    };
    std::optional<KeptFiles> firstSave;
    bool battleEntered = false;
};

inline BattleReplay replay;
