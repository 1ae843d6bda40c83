/*
 * Tests the world boss screen from its static text helpers to whole fights counted by the service.
 * A test first writes accounts, damage or used challenges to the store or plays a fight, then
 * calls open(), which loads the screen from the service, and reads the parts by name. HP is shared
 * by all accounts of the service, while ranking and challenges are kept per account. Because the
 * screen shows what it loaded, a later change on the service is seen after closing it and opening
 * it again.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/history/WorldBossBattle.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "ui/events/world_boss/BossFight.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

namespace {

// The sample's boss: the Ash Champion of the Ember Gauntlet, 200,000 HP, three challenges a day.
constexpr int kWarband = 1;
// Held as 64 bits because HP and damage are counted in int64_t throughout the battle code used
// here.
constexpr int64_t kFullHp = 200'000;

class WorldBossScreen : public support::OnlineWorld {
protected:
    WorldBossScreen() { history->InitHistory(); }
    // The screen is a singleton that outlives a test, so it is closed here, before Chess is
    // destroyed, and the next test loads its own.
    ~WorldBossScreen() override {
        WorldBossNew::getInstance()->close();
        Chess::destroyInstance();
    }

    WorldBossNewImpl& open() {
        WorldBossNew::getInstance()->init();
        WorldBossNew::getInstance()->show(true);
        settle();
        return static_cast<WorldBossNewImpl&>(*WorldBossNew::getInstance());
    }
    static ui::Object& part(WorldBossNewImpl& screen, std::string_view name) {
        return *ui::require(screen.view(), name);
    }

    /// What the battle's end sends for a fight that took `damage` off the boss.
    void fight(int64_t damage) {
        // The start is sent and settled before the end is reported, so that the service knows of a
        // running fight when the damage arrives. The whole sequence uses up one of the day's three
        // challenges.
        qvData->setWorldBossStart(kWarband, 0, 1);
        settle();
        history->world_boss_server_id = "fight";
        history->world_boss_id_list = "19";
        boss_fight::tookOffTheBoss(kWarband, damage);
        // The reward call sends the report from what history holds, so the ids and the damage are
        // set above it. The second settle() lets the service count the fight before a test opens
        // the screen or starts another game.
        BattleControler control;
        control.getRewardItemAfterWorldBoss();
        settle();
    }
};

}  // namespace

// The units of the short numbers are the strings table's.
TEST_F(WorldBossScreen, TheTextsOfNumbersRanksAndTimes) {
    // Both limits are exclusive: 10000 is still written out and 100000000 still counts in k. Above
    // them only whole units of ten thousand or a hundred million remain, so 15999 reads 10k and
    // 123456789 reads 100M.
    const std::pair<long long, const char*> numbers[] = {{9999, "9999"}, {10000, "10000"},    {10001, "10k"},
                                                         {15999, "10k"}, {123456789, "100M"}, {100000000, "100000k"}};
    for (const auto& [number, text] : numbers) EXPECT_EQ(WorldBossNewImpl::dealNum(number), text) << number;
    // The upper end of a band belongs to it, as 20, 100, 200 and 500 show. Rank 0 is set apart and
    // shares band 6 with the ranks above 500, while a negative rank falls into band 1.
    const std::pair<long long, int> bands[] = {{0, 6},   {7, 1},   {20, 1},  {45, 2}, {100, 3},
                                               {200, 4}, {500, 5}, {501, 6}, {-3, 1}};
    for (const auto& [rank, band] : bands) EXPECT_EQ(WorldBossNewImpl::rankToRank(rank), band) << rank;
    // The text is in the time zone eight hours ahead of UTC, whatever the zone of the machine, so
    // the epoch reads 08:00.
    EXPECT_EQ(WorldBossNewImpl::timeStampToString(0), "1970-01-01 08:00");
    const std::string day = LL("天"), hour = LL("时"), minute = LL("分");
    // The end is given in milliseconds and the present in seconds. One day, five minutes and 59
    // seconds give 1, 0 and 5, since the odd seconds are dropped.
    EXPECT_EQ(WorldBossNewImpl::timeLeftText((86400 + 5 * 60 + 59) * 1000LL, 0), "1" + day + "0" + hour + "5" + minute);
    // Past the end, the division cuts toward zero and the remainder keeps its sign: -3700 seconds
    // are 0 days, -1 hour and, from the -100 seconds left, -1 minute.
    EXPECT_EQ(WorldBossNewImpl::timeLeftText(0, 3700), "0" + day + "-1" + hour + "-1" + minute);
}

TEST_F(WorldBossScreen, ShowsTheBossItsHpTheTimeAndTheChallengesLeft) {
    WorldBossNewImpl& screen = open();
    ASSERT_NE(screen.server(), nullptr);
    EXPECT_EQ(screen.server()->bossID, kWarband);
    EXPECT_EQ(screen.server()->enterHid, "19");
    // The map goes from goods id to count, here two of good 27.
    EXPECT_EQ(screen.server()->bossKillReward, (std::map<int, int>{{27, 2}}));
    auto& bar = *ui::require<ui::ProgressBar>(screen.view(), "pb_wb_hp");
    EXPECT_EQ(std::pair(bar.getValue(), bar.getMax()), std::pair(double(kFullHp), double(kFullHp)));
    EXPECT_EQ(part(screen, "chuzhan/n2").getText(), "3");
    EXPECT_EQ(screen.component()->getController("c1")->getSelectedIndex(), 0) << "a boss of one fight";
    EXPECT_EQ(part(screen, "text_time").getText(), "20d 3h 59m");
    EXPECT_EQ(part(screen, "view_guanka/n1").numChildren(), 3);
    EXPECT_FALSE(part(screen, "view_paiming/shi").isVisible()) << "not ranked yet";
    EXPECT_TRUE(part(screen, "view_paiming/text_unranked").isVisible()) << "and says so";
    EXPECT_FALSE(part(screen, "view_paiming/n12").isVisible());
}

TEST_F(WorldBossScreen, DamageCountsForEveryoneAndRanksThePlayer) {
    // The rival's damage is written twice because the service keeps it in two places: the
    // account's own sum ranks the player, and the boss's shared hurt lowers the HP. With the fight
    // added, 200,000 - 90,000 - 12,345 leaves 97,655.
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()["rival"]["worldBossDamage"]["1"] = 90'000;
        store.document()["worldBoss"]["1"]["hurt"] = 90'000;
    });
    fight(12'345);
    WorldBossNewImpl& screen = open();
    EXPECT_EQ(screen.server()->bossRemainHP, kFullHp - 90'000 - 12'345);
    EXPECT_EQ(screen.server()->userWarCount, 2);
    EXPECT_EQ(part(screen, "view_paiming/dmg").getText(), "10k");
    EXPECT_TRUE(part(screen, "view_paiming/shi").isVisible()) << "place 5 is a single digit";
    EXPECT_FALSE(part(screen, "view_paiming/text_unranked").isVisible());
    EXPECT_EQ(ui::require<ui::Loader>(screen.view(), "view_paiming/shi")->getURL(), "MissingDefaults/WorldBoss/105.png")
        << "behind the other account and three of the sample's rivals";
    // Beside the own place the screen shows the one just above it, with the damage to beat. 18,400
    // is cut to 10k like the player's 12,345, so the two texts are equal though the damages
    // differ.
    EXPECT_EQ(part(screen, "view_paiming/n12").getText(), "Place 4 ");
    EXPECT_EQ(part(screen, "view_paiming/dmg2").getText(), "10k") << "Riven Lance's 18,400";
}

TEST_F(WorldBossScreen, AChallengeMarksABossBattleOnItsStage) {
    // The scene is set to one other than the boss's, so that the test can tell the stage entered,
    // 6, from the scene to return to, 2.
    history->game_scene = 2;
    WorldBossNewImpl& screen = open();
    screen.challenge();
    EXPECT_EQ(history->game_scene, 6) << "the Ember Gauntlet is the boss's stage";
    EXPECT_EQ(history->battle_mode, BattleKind::WorldBoss);
    EXPECT_EQ(history->world_boss_id, kWarband);
    EXPECT_EQ(history->world_boss_id_list, "19");
    EXPECT_EQ(history->var(Var::InChallenge), 1);
    EXPECT_EQ(history->var(Var::ChallengeReturnScene), 2);
    // The script reads the HP from two variables. 200,000 fits in the low one, so the high one
    // must be 0 and not keep an older value.
    EXPECT_EQ(history->var(Var::WorldBossHpLow), kFullHp);
    EXPECT_EQ(history->var(Var::WorldBossHpHigh), 0);
    EXPECT_EQ(history->world_boss_value_2, kFullHp);
    // The singleton is asked again instead of using screen, because the challenge has closed the
    // screen which that reference names.
    EXPECT_FALSE(WorldBossNew::getInstance()->isOpen()) << "the next opening builds a new screen";
}

TEST_F(WorldBossScreen, WithNoChallengeLeftTheButtonRefuses) {
    // The service counts challenges by day number, with the day beginning at midnight eight hours
    // ahead of UTC. At 16:00 UTC on the first day, 57,600 + 28,800 seconds make 86,400, which is
    // already day 1.
    const std::string today = std::to_string((engine::Clock::nowSeconds() + 8 * 3600) / 86400);
    service.withStore([&](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["worldBossFights"]["1"][today] = 3;
    });
    WorldBossNewImpl& screen = open();
    EXPECT_EQ(screen.server()->userWarCount, 0);
    EXPECT_FALSE(part(screen, "chuzhan").isTouchable());
    EXPECT_EQ(ui::require<ui::Component>(screen.view(), "chuzhan")->getController("c1")->getSelectedIndex(),
              WorldBossNewImpl::kNoChallengeLeft);
    history->game_scene = 2;
    // Calling challenge() directly goes past the disabled button, so this shows that the method
    // itself refuses. Mode and scene must stay untouched and the screen open.
    screen.challenge();
    EXPECT_EQ(history->battle_mode, BattleKind::Ordinary);
    EXPECT_EQ(history->game_scene, 2);
    EXPECT_TRUE(screen.isOpen());
}

// Two games against one service: what one player's fight took off the boss is what the other one sees.
TEST_F(WorldBossScreen, AnotherGameSeesTheHpThatThisOneTook) {
    fight(5'000);
    // The second game has its own data folder and starts from nothing, so its play goes through
    // login and the opening story first. The taps under "if" pass over steps that may not appear.
    // The last line waits for 195000, which is 200,000 less the 5,000 taken here.
    const std::string play = writable.write("other.play", R"(wait-for bglayer
wait 20
if "login_notice" tap n18
if "Button_ksyx" tap Button_ksyx
if "btn_startGame" tap btn_startGame
wait-for screen RedeScreen
until "awaits choice" if "awaits talk" tap 675 300
choose 1
until "btn_zhuXianJuQing" if "awaits talk" tap 675 300
wait 30
tap btn_shiJieBoss
wait-for node pb_wb_hp text "195000/200000"
)");
    EXPECT_EQ(boss_fight::playAnotherGame(service.address(), "newest", writable.path(), play), 0)
        << "see " << (writable.path() / "other.log");
}

TEST_F(WorldBossScreen, TheSkillPopUpsShowTheBossAndTheFieldAndCloseBackToTheScreen) {
    WorldBossNewImpl& screen = open();
    // Names are looked up in the skill table, so the test depends on which skill is shown and not
    // on its wording.
    const auto name = [](int seid) { return qvData->dicSeid.rowOrEmpty(seid).sename; };
    ui::Controller* pages = screen.component()->getController("c2");
    // The boss and the field share the pop-up n44, and what was clicked decides its title and
    // lists. The first skill is described without a click, and picking a row in either list
    // replaces it. The button n8 and the mask both lead back to the main page.
    part(screen, "wujiangji").click();
    EXPECT_EQ(pages->getSelectedIndex(), WorldBossNewImpl::kSkillPage);
    EXPECT_EQ(part(screen, "n44/n11").getText(), "Skills");
    EXPECT_EQ(ui::require<ui::List>(screen.view(), "n44/n3")->numChildren(), 2);
    EXPECT_EQ(part(screen, "n44/n10").getText(), name(1)) << "the boss's first skill";
    ui::require<ui::List>(screen.view(), "n44/n4")->getItem(0)->click();
    EXPECT_EQ(part(screen, "n44/n10").getText(), name(3));
    part(screen, "n44/n8").click();
    EXPECT_EQ(pages->getSelectedIndex(), WorldBossNewImpl::kMainPage);

    part(screen, "view_guanka/guankaji").click();
    EXPECT_EQ(part(screen, "n44/n11").getText(), "Map skills");
    EXPECT_EQ(part(screen, "n44/n10").getText(), name(5)) << "the field's first skill";
    EXPECT_EQ(ui::require<ui::List>(screen.view(), "n44/n4")->numChildren(), 2);
    part(screen, "n44/mask").click();
    EXPECT_EQ(pages->getSelectedIndex(), WorldBossNewImpl::kMainPage);
}

TEST_F(WorldBossScreen, TheRankingLayerListsTheBoardTheOwnPlaceAndTheRewardsByPlace) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()["rival"]["name"] = "Rival";
        service::RowsForTests(store).accounts()["rival"]["worldBossDamage"]["1"] = 90'000;
    });
    WorldBossNewImpl& screen = open();
    ui::Controller* pages = screen.component()->getController("c2");
    auto& board = *ui::require<ui::List>(screen.view(), "n46/n5");
    // Reads the board anew at each call and joins place, name and damage into one string per row,
    // so that order and content are compared at once. It is bound to the list of the first screen
    // and must not be called after that screen is closed.
    const auto rows = [&] {
        std::vector<std::string> names;
        for (int at = 0; at < board.numChildren(); ++at)
            names.push_back(ui::require(board.getItem(at), "n12")->getText() + " " +
                            ui::require(board.getItem(at), "n8")->getText() + " " +
                            ui::require(board.getItem(at), "n9")->getText());
        return names;
    };
    // Before the player's first blow the board holds the boss's sample rivals among the accounts.
    part(screen, "view_paiming/n2").click();
    EXPECT_EQ(pages->getSelectedIndex(), WorldBossNewImpl::kRankingPage);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 Rival 90000", "2 Ember Lark 48200", "3 Stone Abbot 31750",
                                                "4 Riven Lance 18400", "5 Moss Archer 7900", "6 Pale Ferryman 2300"}));
    EXPECT_EQ(ui::require(board.getItem(1), "n10")->getText(), "2025-05-26 20:00") << "20 hours into the season";
    EXPECT_EQ(part(screen, "n46/n6/n2").getText(), LL("weishangbang"));
    EXPECT_EQ(part(screen, "n46/n6/n6").getText(), "---") << "no blow yet";
    part(screen, "n46/n7").click();
    // The first screen must go before the fight, so that the next open() loads a board with the
    // player on it. The parts are then fetched again from the new screen.
    WorldBossNew::getInstance()->close();

    fight(12'345);
    WorldBossNewImpl& again = open();
    part(again, "view_paiming/n2").click();
    auto& after = *ui::require<ui::List>(again.view(), "n46/n5");
    ASSERT_EQ(after.numChildren(), 7);
    // 12,345 lies between Riven Lance's 18,400 and Moss Archer's 7,900, so the player comes in at
    // index 4, which is place 5, and the board grows from six rows to seven.
    EXPECT_EQ(ui::require(after.getItem(4), "n9")->getText(), "12345");
    EXPECT_EQ(ui::require(after.getItem(4), "n12")->getText(), "5");
    EXPECT_EQ(part(again, "n46/n6/n2").getText(), "5") << "the player's own place";
    int64_t lastHit = 0;
    service.withStore([&](service::Store& store) {
        lastHit = service::RowsForTests(store).accounts()[qvData->playerToken]["worldBossLastHit"]["1"].get<int64_t>();
    });
    // A stored time of 0 would still format as a date in 1970, so the test stops here unless the
    // service has recorded the blow.
    ASSERT_GT(lastHit, 0);
    const std::string struck = WorldBossNewImpl::timeStampToString(static_cast<long>(lastHit));
    EXPECT_EQ(part(again, "n46/n6/n6").getText(), struck) << "the time of the player's last blow";
    EXPECT_EQ(ui::require(after.getItem(4), "n10")->getText(), struck);

    auto& rewards = *ui::require<ui::List>(again.view(), "n46/n10");
    ASSERT_EQ(rewards.numChildren(), 2);
    EXPECT_EQ(ui::require(rewards.getItem(0), "n3")->getText(), "Place 1 ");
    // A reward row for a single place names that place alone, while one for several gives the
    // first and the last.
    EXPECT_EQ(ui::require(rewards.getItem(1), "n3")->getText(), "Place 2-10 ");
    EXPECT_EQ(ui::require<ui::List>(rewards.getItem(0), "n4")->numChildren(), 2);
    part(again, "n46/n7").click();
    EXPECT_EQ(again.component()->getController("c2")->getSelectedIndex(), WorldBossNewImpl::kMainPage);
}
