/*
 * Records a battle's commands behind a save of its start, then reads the data back, resumes it
 * from a slot or feeds in damaged copies. The data is a header with the version at byte 0, the
 * save's length at 8 and the commands' length at 12, followed by the save and the commands.
 */
#include "app/Chess.h"
#include "battle/BattleReplay.h"
#include "script/ScriptHandler.h"
#include "state/save/CheckedSave.h"
#include "support/BattleWorld.h"
#include "support/Scenes.h"

namespace {

constexpr int kHeaderBytes = 32;

class Replay : public support::BattleWorld {
protected:
    Replay() {
        Chess::getInstance();
        field(4, 4);
        // Must precede the start of recording, which takes the save; tests change the money later
        // to tell the two apart.
        history->SetMoney(700);
        replay.startSaveReplay();
    }
    ~Replay() override { Chess::destroyInstance(); }

    static void record() { replay.saveScript(support::command("give elixir show=no")); }

    static int playableCommands(const std::string& data) {
        replay.resetReplay();
        EXPECT_TRUE(replay.loadReplay(data));
        ScriptHandler().initReplayScript();
        int count = 0;
        // `getScript(false)` looks at the next command without taking it, and `getScript(true)`
        // moves on.
        for (; replay.getScript(false); replay.getScript(true)) ++count;
        return count;
    }
};

TEST_F(Replay, ARecordHoldsTheStartingSaveAndTheCommittedCommands) {
    history->SetMoney(5);
    record();
    replay.setScriptToSave(support::command("give elixir show=no"));
    // Replaces the waiting command instead of queueing another. The first `saveScript()` commits
    // it and the second finds nothing waiting, so three commands are recorded in all.
    replay.setScriptToSave(support::command("give elixir show=no"));
    replay.saveScript();
    replay.saveScript();
    record();

    const std::string data = replay.stopSaveReplay();
    EXPECT_EQ(bytesToInt(data, 0), 1002);
    EXPECT_EQ(kHeaderBytes + bytesToInt(data, 8) + bytesToInt(data, 12), std::ssize(data));
    EXPECT_EQ(playableCommands(data), 2) << "the last one only ends the playback";

    auto save = CheckedSave::fromSnapshot(data.substr(kHeaderBytes, bytesToInt(data, 8)), "the replay");
    ASSERT_TRUE(save);
    save->restore();
    EXPECT_EQ(history->GetMoney(), 700);
}

TEST_F(Replay, AResumedBattleGoesOnWithItsSlotsFileOrIsNotRecorded) {
    record();
    replay.saveScriptWithHis(5);
    const std::string first = replay.transReplayToData();

    Chess::getInstance()->battleMode = true;
    replay.mode = BattleReplay::Mode::Off;
    replay.loadHis(5);
    replay.startSaveReplay();
    record();
    const std::string second = replay.transReplayToData();
    // Headers are left out of the comparison because the commands' length differs.
    EXPECT_TRUE(second.substr(kHeaderBytes).starts_with(first.substr(kHeaderBytes)));
    EXPECT_EQ(bytesToInt(second, 12), 2 * bytesToInt(first, 12));

    replay.mode = BattleReplay::Mode::Off;
    // Saving while not recording leaves slot 5 without a record to go on from.
    replay.saveScriptWithHis(5);
    replay.startSaveReplay();
    EXPECT_FALSE(replay.isRecording());
}

TEST_F(Replay, ADamagedRecordLeavesTheGameAlone) {
    record();
    const std::string good = replay.transReplayToData();
    std::string oldVersion = good, negativeLength = good, brokenSave = good;
    --oldVersion[0];
    // Sets the top bit of the save's length, making it negative.
    negativeLength[11] = '\x80';
    brokenSave.replace(kHeaderBytes + 4, 40, 40, '\xff');
    history->SetMoney(5);

    for (const std::string& data : {oldVersion, negativeLength, brokenSave, good.substr(0, good.size() - 1)}) {
        EXPECT_FALSE(replay.startReplay(data));
        EXPECT_EQ(replay.mode, BattleReplay::Mode::Off);
        EXPECT_FALSE(replay.paused);
        // The save inside holds 700, so even a partly restored one would show here.
        EXPECT_EQ(history->GetMoney(), 5);
        EXPECT_EQ(Chess::getInstance()->getCurScreen(), nullptr);
    }
}

}  // namespace
