#pragma once

#include <cstdint>
#include <memory>

class Script;

/// Records the commands of a battle and plays them back.
class BattleReplay {
public:
    enum class Mode : int32_t { Off = 0, Recording = 1, Requested = 3, Playing = 4 };

    /// Writes the command's record.
    void saveScript(Script* command);
    /// Notes that the walk under way has a command of its own.
    void movedActorBy32();

    /// The next code of the loaded record; -1 at its end.
    int16_t getNextCmd();
    /// Lets the command read its record. False when that is cut short.
    bool setupScript(Script* command);
    void addScript(std::unique_ptr<Script> command);
    /// The command to play, after moving on with `advance`; null at the end.
    Script* getScript(bool advance);
    /// Ends playback and returns to the game as it was before.
    void loadAutoHis();

    Mode mode = Mode::Off;
};

inline BattleReplay replay;
