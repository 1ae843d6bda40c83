#pragma once

#include <array>

#include "script/format/ScriptCode.h"

class Chess;
class DMemoryReader;
class DMemoryWriter;
class RedeScreen;

/// One step of an event script. A plain Script is a block mark, or a code that does nothing.
class Script {
public:
    /// What a run reports. Anything above 0 is busy and anything below is a failed test.
    static constexpr int kDone = 0, kBusy = 1, kFailed = -1;
    static constexpr int kTestLevels = 10000;

    explicit Script(ScriptCode commandCode = ScriptCode::BlockEnd);
    virtual ~Script() = default;

    /// One tick in a battle script.
    virtual int HandleScript();
    /// One tick in a story scene; the same as in a battle unless overridden.
    virtual int HandleRScript(RedeScreen* screen);

    /// Reads the parameters from a scene file. False when they are cut short or malformed.
    virtual bool initPara(DMemoryReader& in);
    /// Writes the code and what a replay needs to repeat the command.
    virtual void saveScript(DMemoryWriter* writer);
    /// Reads back what follows the code.
    virtual bool setScript(DMemoryReader* reader);

    void setSubScript(int serial) { subScript = serial; }

    /// The outcome at the current level. A false one also leaves the level, as its block end will not run.
    static bool get_test_result();

    ScriptCode code;
    int subScript = 0;  ///< serial number in the scene file, which jumps aim at
    int tick = 0;       ///< runs since the command started
    int duration = 0;   ///< the tick on which a waiting command is done
    Chess* chess;

    /// The outcome of the latest test at each level of nesting, shared by all scripts.
    static inline std::array<bool, kTestLevels> test_res{};
    static inline int test_index = 0;

protected:
    /// Notes a test's outcome and gives the result to report.
    static int conclude(bool outcome);
    /// Busy until `tick` reaches `duration`.
    int keepWaiting() { return duration - tick++; }
};
