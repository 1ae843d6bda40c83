/*
 * Drives the achievement board and the item codex through scripted taps in a running game, against
 * a service whose store holds two accounts made here beside its sample players. The fixture logs
 * Ada in and writes the other account straight into the store, so the counts and the ranking have
 * more than one player to show. The tests then read labels and nodes on the screen, the requests
 * that the service received, and the game's own history.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ChessApplication.h"
#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "platform/widgets/Widgets.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "ui/account/achievements/AchievementController.h"
#include "ui/account/achievements/AchievementShowController.h"
#include "ui/account/achievements/AchievementView.h"

namespace {

using service::Json;

constexpr const char* kToken = "achiever";
constexpr int64_t kReachedAt = 1552000000000;

class Achievements : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        // Ada holds achievements 1 and 5, hence the 2/7 on her tab and the detail opened for 5,
        // while 7 serves as one not reached.
        logIn(kToken, {{"name", "Ada"}, {"achievements", {{"1", kReachedAt}, {"5", kReachedAt}}}});
        service().withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()["other"] = {{"name", "Bo"}, {"achievements", {{"1", kReachedAt}}}};
        });
    }

    static void open() {
        AchievementController::getInstance()->addParent(ChessApplication::getInstance()->getSceneBySelf());
        AchievementController::getInstance()->show(true);
    }
};

TEST_F(Achievements, TheBoardShowsItsThreeTabsAndADetail) {
    open();
    play("wait 60\nexpect text 2/7\nexpect achievement_1\nexpect achievement_7");
    shot("achievements-mine");
    // Two accounts and the three players of the sample: five of six have the first.
    play("tap btn_quan_qiu_cheng_jiu\nwait 5\nexpect text \"Reached by 83%\"\nexpect text \"Reached by 33%\"");
    // Nobody has the fourth one, which the summary does not name: its row says so rather than another's count.
    play("expect text \"Reached by 0%\"");
    shot("achievements-everyone");
    play("tap btn_quan_qiu_pai_hang\nwait 5\nexpect text Ada\nexpect text Bo\nexpect text 20");
    shot("achievements-ranking");

    play(
        "tap btn_ge_ren_cheng_jiu\nwait 5\ntap achievement_5\nwait 5\nexpect text Dawnbrand\nexpect "
        "da_cheng_shi_jian_txt");
    shot("achievement-detail");
    play("tap que_ding\nwait 5\ntap achievement_7\nwait 5\nexpect wei_da_cheng_txt\nexpect not da_cheng_shi_jian_txt");
    play("tap que_ding\nwait 5\ntap btn_close\nwait 10\nexpect not btn_close");

    // Opened again within two minutes, the lists come from the cache.
    const size_t asked = service().received("/getgameachievement").size();
    open();
    play("wait 60\nexpect text 2/7");
    EXPECT_EQ(service().received("/getgameachievement").size(), asked);
    play("key back\nwait 10\nexpect not btn_close");
}

TEST_F(Achievements, SharesAreCutAsTheBoardWritesThem) {
    // 3 of 400 is 0.75 percent, which keeps its decimals; 51 of 400 is 12.75, cut to 12 rather
    // than rounded to 13. A total of zero gives 0 instead of a division by zero.
    EXPECT_EQ(AchievementView::shareText(3, 400), "0.75");
    EXPECT_EQ(AchievementView::shareText(51, 400), "12");
    EXPECT_EQ(AchievementView::shareText(0, 400), "0");
    EXPECT_EQ(AchievementView::shareText(5, 0), "0");
}

TEST_F(Achievements, TheCodexRemembersAnItemAfterItWasSold) {
    // The index counts from zero while the codex's nodes count from one, so item 10 is looked for
    // at tujian_11.
    const int sword = 10;  // Dawnbrand, the eleventh entry
    history->addGood(HistoryGood(sword));
    AchievementShowController::getInstance()->addParent(ChessApplication::getInstance()->getSceneBySelf());
    AchievementShowController::getInstance()->show(true);
    play("wait 60\nexpect tujian_24\nexpect text \"Iron Sword\"");
    EXPECT_NE(std::find(history->tujian_gain.begin(), history->tujian_gain.end(), sword), history->tujian_gain.end());
    // Image_hq tells the two states apart: absent for the item once held, present for tujian_2,
    // which this playthrough never gained.
    play("tap tujian_11/Image_1\nwait 5\nexpect text Dawnbrand\nexpect not Image_hq");
    shot("codex");
    play("tap tujian_2/Image_1\nwait 5\nexpect Image_hq");
    play("tap Button_close\nwait 10\nexpect not Button_close");

    // Emptying the bag stands for the sale. tujian_gain is left alone, so the reopened codex must
    // still count one item and show it without Image_hq.
    history->goods.clear();
    AchievementShowController::getInstance()->addParent(ChessApplication::getInstance()->getSceneBySelf());
    AchievementShowController::getInstance()->show(true);
    play(
        "wait 60\nexpect text 1\ntap tujian_11/Image_1\nwait 5\nexpect not Image_hq\nkey back\nwait 5\nexpect not "
        "Button_close");
}

}  // namespace
