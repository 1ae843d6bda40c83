/*
 * Checks the files the game writes for itself: settings, custom names, the story mark, the rating,
 * the banner and the goods listed when the story is cleared. The fixture owns a History and
 * publishes it through the global history pointer. A restart is played by putting a new History in
 * its place and loading again, so a value that survives must have gone through the file.
 */
#include "BareGame.h"
#include "core/ChessFile.h"
#include "platform/engine/system/Clock.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

class LocalFiles : public BareGame {
protected:
    LocalFiles() { restart(); }
    // The body runs before the members are destroyed, so the global pointer is cleared while its
    // History still exists.
    ~LocalFiles() override { history = nullptr; }

    void restart() {
        state = std::make_unique<History>();
        // The pointer must move to the new History before the loads, because the assignment above
        // has destroyed the old one.
        history = state.get();
        data.loadSettingFlag();
        data.loadCustomName();
    }

    std::unique_ptr<History> state;
};

TEST_F(LocalFiles, SettingsAndNamesSurviveARestartPlainOrEncrypted) {
    for (const bool encrypted : {false, true}) {
        features.EncryptResource = encrypted;
        history->setSetting(Setting::MoveSpeed, -1);
        history->setSetting(Setting::ShowSpeed, Speed::Medium);
        history->setSetting(Setting::FullScreen, 1);
        history->setSetting(Setting::CloseAdverts, 1);
        history->onceClose = true;
        history->showForgingMov = false;
        history->loginTime = 20000;
        history->custom_names = {{4, "Wen", "云", "Wen云"}};
        data.saveSettingFlag();
        data.saveCustomName();
        EXPECT_EQ(ChessDirectReadFile("setting_flag.dat", true).value().starts_with("[{"), !encrypted);

        // Changed between saving and loading: the saved 1 of CloseAdverts comes back only with
        // this switch on, so the first pass expects 0 and the second 1.
        constants.AddCloseADFunction = encrypted;
        restart();
        EXPECT_EQ(history->setting(Setting::MoveSpeed), -1);
        EXPECT_EQ(history->setting(Setting::ShowSpeed), Speed::Medium);
        EXPECT_EQ(history->setting(Setting::FullScreen), 0);
        EXPECT_EQ(history->setting(Setting::CloseAdverts), constants.AddCloseADFunction);
        EXPECT_TRUE(history->onceClose);
        EXPECT_FALSE(history->showForgingMov);
        EXPECT_EQ(history->loginTime, 20000);
        ASSERT_EQ(history->custom_names.size(), 1u);
        EXPECT_EQ(history->custom_names[0].actor_id, 4);
        EXPECT_EQ(history->custom_names[0].lastName, "云");
    }
}

TEST_F(LocalFiles, ADamagedSettingsFileLeavesTheDefaults) {
    // The last text is an object without the array around it, so its entry is not applied.
    for (const char* text : {"[{", "[]", "[3]", R"({"setting_flag13": 0})"}) {
        writable.write("setting_flag.dat", text);
        restart();
        EXPECT_EQ(history->setting(Setting::ShowSpeed), Speed::Slow) << text;
        EXPECT_TRUE(history->showForgingMov) << text;
    }
}

TEST_F(LocalFiles, ALongNameIsCutBetweenCharacters) {
    // Each character takes three bytes in UTF-8, so the seven make 21 bytes and the six that
    // remain make 18, with no character split.
    writable.write("custom_name.dat", R"([{"actor_id": 2, "name": "一二三四五六七"}])");
    restart();
    EXPECT_EQ(history->custom_names.at(0).name, "一二三四五六");
}

TEST_F(LocalFiles, StoryMarkRatingAndBanner) {
    EXPECT_FALSE(data.isStageClear());
    data.saveUserInfo();
    EXPECT_TRUE(data.isStageClear());

    // This is 11:00 UTC, so the date is the 5th from eleven hours behind UTC to twelve hours
    // ahead.
    constexpr int64_t kFifthOfMarch2024 = 1709636400;
    engine::Clock::drive(kFifthOfMarch2024);
    data.saveCommentDetail(0, 1);
    UserCommentDetail detail;
    data.getUserCommentDetail(&detail);
    EXPECT_EQ(std::tuple(detail.is_refuse, detail.comment_year, detail.comment_month, detail.comment_day),
              std::tuple(1, 2024, 3, 5));

    data.bannerNewVersion = 3;
    data.bannerOpenUrl = "https://news";
    data.saveBannerInfo("no picture");
    // A second ChessData does the reading, since data still holds the values it was given. Bytes
    // that are no picture leave the image null without costing the version or the address.
    ChessData next;
    next.loadBannerInfo();
    EXPECT_EQ(next.bannerVersion, 3);
    EXPECT_EQ(next.bannerUrl, "https://news");
    EXPECT_EQ(next.bannerImage, nullptr);
}

TEST_F(LocalFiles, ClearingTheStoryTakesItemsOnlyOnceTheyAreListed) {
    data.dicItem.resize(9);
    history->actors = std::vector<HistoryActor>(1);
    history->army.setCapacity(1);
    history->army.add(0);
    HistoryActor& general = history->actors[0];
    general.weapon.SetGoodID(2);
    general.coat.SetGoodID(3);
    general.assist.SetGoodID(-1);
    history->goods.push_back(std::make_unique<HistoryGood>());
    history->goods[0]->SetGoodID(7);

    // A directory under the name of the list makes writing it fail. The items must then stay where
    // they are, or they would be lost without being listed.
    const auto obstacle = writable.path() / "gameclearance_good.dat";
    std::filesystem::create_directory(obstacle);
    data.saveGameClearance();
    EXPECT_EQ(general.weapon.GetGoodID(), 2);
    EXPECT_EQ(history->goods[0]->GetGoodID(), 7);

    std::filesystem::remove(obstacle);
    data.saveGameClearance();
    // Goods in the bag come first, then the coat and the weapon; the assist slot with -1 adds no
    // entry.
    EXPECT_EQ(ChessReadFile("gameclearance_good.dat", true), "[{\"good_id\":7},{\"good_id\":3},{\"good_id\":2}]\n");
    EXPECT_EQ(general.weapon.GetGoodID(), 0);
    EXPECT_EQ(general.coat.GetGoodID(), 0);
    EXPECT_EQ(history->goods[0]->GetGoodID(), 0);
}

}  // namespace
