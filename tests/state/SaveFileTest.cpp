/*
 * Writes save slots through DHistoryParser and reads them back, with no running game behind them.
 * A slot's file is named by GamePath and the slot number; its encrypted content holds two ints,
 * the second of them the length of the body, and then the body. The tests alter such files, break
 * off a write or change the paths and tokens, and then look at what a parser loads.
 */
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "core/ChessFile.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "data/BareGame.h"
#include "platform/engine/system/Base64.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "state/save/SaveVersion.h"

namespace {

class SaveFile : public BareGame {
protected:
    SaveFile() {
        constants.MAX_OWN_ARMY_NUM = constants.MAX_FRIEND_ARMY_NUM = constants.MAX_ENEMY_ARMY_NUM = 8;
        features.GamePath = "Game";
    }

    // Uses a parser of its own, as loadMoney does, so the amount can pass from one to the other
    // only through the file.
    static bool saveMoney(int slot, int money) {
        DHistoryParser parser;
        parser.getHistory()->money = money;
        return parser.SaveHistory(slot);
    }

    /// -1 when the slot does not load.
    static int loadMoney(int slot) {
        DHistoryParser parser;
        return parser.LoadHistory(slot) ? parser.getHistory()->money : -1;
    }
};

TEST_F(SaveFile, RecordComesBackFieldForField) {
    data.playerToken = "player";
    DHistoryParser writer, reader;
    DSaveHistory& save = *writer.getHistory();
    save.game_state = 3;
    save.chapter_name = "Chapter";
    save.army = save.battle_own = {4, 2};
    save.goods.emplace_back().good_id = 7;
    save.consume_goods = {{3, 9}};
    save.variables = {{-5, 1}, {4002, -7}};
    save.bool_variables = {{1, false}, {2, true}};
    save.var_block[4095] = 3;
    save.fog_elems.emplace_back(FogElem{1, 2, 0});
    save.actorskin_list.emplace_back(ActorChangeSkinInfo{1, 2, 3, 4});
    save.historical_infos.emplace_back().copyFrom({2, "note"});
    save.historicalInfoPosPercent[4] = 0.25f;
    save.facelift_values = {1, 2, 3, 4};
    save.gksR = {5, 6};
    save.dispatch_value = 8;
    save.r_script_goes_on = 1;
    ASSERT_TRUE(writer.SaveHistory(3));

    ASSERT_TRUE(reader.loadFile("Game_Sav3.LM"));
    EXPECT_EQ(reader.getHistory()->version, SaveVersion::Current);
    EXPECT_EQ(reader.getHistory()->token, "player");
    EXPECT_TRUE(*reader.getHistory() == save);
}

TEST_F(SaveFile, DamagedFilesAreRefused) {
    ASSERT_TRUE(saveMoney(1, 5));
    const std::string file = *ChessDirectReadFile("Game_Sav1.LM", true);
    ChessDirectWriteFile("Game_Sav2.LM", file.substr(0, file.size() / 2));
    EXPECT_EQ(loadMoney(2), -1);

    const std::string inner = *ChessEncryptReadFile("Game_Sav1.LM", true);
    const int written = bytesToInt(inner, 4);
    // Each altered file is encrypted properly, so only the length is wrong: negative, 100, one
    // more than was written, and the greatest int.
    for (const int length : {-1, 100, written + 1, INT_MAX}) {
        DMemoryWriter altered;
        altered.writeInt(1142);
        altered.writeInt(length);
        altered.writeBytes(inner.substr(8));
        ChessEncryptWriteFile("Game_Sav2.LM", altered.bytes());
        EXPECT_EQ(loadMoney(2), -1) << length;
    }
    // Eight bytes of head and only three of the body.
    ChessEncryptWriteFile("Game_Sav2.LM", inner.substr(0, 11));
    EXPECT_EQ(loadMoney(2), -1);
    EXPECT_EQ(loadMoney(9), -1);
}

TEST_F(SaveFile, WriteThatFailsHalfWayKeepsThePreviousSave) {
    ASSERT_TRUE(saveMoney(1, 5));
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit falls to 40 bytes, so it can be raised again. With SIGXFSZ ignored, a
    // write beyond it fails instead of ending the process.
    const rlimit tiny{40, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool saved = saveMoney(1, 6);
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_FALSE(saved);
    EXPECT_EQ(loadMoney(1), 5);
}

TEST_F(SaveFile, MigrationWritesTheSlotUnderTheNewName) {
    features.GamePath = "Older";
    ASSERT_TRUE(saveMoney(4, 77));
    features.OldGamePath = "Older";
    features.GamePath = "Game";
    // Slot 5 has no file under the old name, so there is nothing to carry over.
    EXPECT_FALSE(DHistoryParser().readAndRewrite(5));
    EXPECT_TRUE(DHistoryParser().readAndRewrite(4));
    EXPECT_EQ(loadMoney(4), 77);
    EXPECT_TRUE(ChessDirectReadFile("Older_Sav4.LM", true));
}

TEST_F(SaveFile, LoadedTokenIsWrittenBackWhenTokensAreChecked) {
    constants.CHECK_SAVE_TOKEN = 1;
    data.playerToken = "first";
    ASSERT_TRUE(saveMoney(1, 0));
    data.playerToken = "second";
    DHistoryParser parser;
    ASSERT_TRUE(parser.readAndRewriteWithToken(1));
    ASSERT_TRUE(parser.LoadHistory(1));
    // The rewrite keeps the token of the loaded file and does not put in that of the present
    // player.
    EXPECT_EQ(parser.getHistory()->token, "first");
}

TEST_F(SaveFile, DebugCopyWinsEvenWithBlanksForPlusSigns) {
    ASSERT_TRUE(saveMoney(1, 11));
    std::string text = engine::base64Encode(*ChessDirectReadFile("Game_Sav1.LM", true));
    std::ranges::replace(text, '+', ' ');
    ChessDirectWriteFile("Game_Sav2.sav", text);
    ASSERT_TRUE(saveMoney(2, 22));

    DHistoryParser parser;
    // Slot 2 has both files and its .sav wins, with 11 over 22; slot 1 has only its .LM, which is
    // used; slot 3 has neither.
    ASSERT_TRUE(parser.LoadDebugRemoteHistory(2));
    EXPECT_EQ(parser.getHistory()->money, 11);
    EXPECT_TRUE(parser.LoadDebugRemoteHistory(1));
    EXPECT_FALSE(parser.LoadDebugRemoteHistory(3));
}

}  // namespace
