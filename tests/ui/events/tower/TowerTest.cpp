/*
 * Drives the tower list, the floors panel and the rankings popup against an in-process service and
 * checks what they show, what they leave in the game's history and what the service charges. A
 * test first writes clears or gold into the service's store, then opens a screen or calls its
 * method, and calls settle() so that the answers are in before it reads anything. The list leads
 * to the floors, which take the chosen tower from it; the rankings are opened on their own.
 * Screens are reached through getInstance(), so the fixture closes them after each test.
 */
#include <gmock/gmock.h>

#include "app/Localization.h"
#include "net/HttpManager.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "support/StandInAnswers.h"
#include "ui/events/tower/TowerRankViewImpl.h"
#include "ui/events/tower/TowerStageViewImpl.h"
#include "ui/events/tower/TowerViewImpl.h"

using namespace support::sample;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The sample's first tower: floors 101 to 104, each after the one before; 104 also needs 103.
constexpr int kSpire = 1, kStair = 2;
constexpr int kGate = 101, kFlight = 102, kLampRoom = 103, kBeacon = 104;

// Holds a classic game with a history begun afresh and four generals in the army, which challenges
// and sweeps draw on. The service's store and the game's history are separate records: cleared()
// writes the first, and the panel learns of it at its next request.
class Tower : public support::OnlineWorld {
protected:
    explicit Tower(int64_t startTime = kStartTime) : OnlineWorld("classic", startTime) {
        history->InitHistory();
        for (const int id : {kAren, kBrisa, kCorwen, kMaeli}) history->army.add(id);
    }
    // Runs before the base class is torn down, so the popups close while the world they belong to
    // still stands. The casts give the braced list one element type, without which the loop would
    // not compile.
    ~Tower() override {
        for (auto* screen :
             {static_cast<Popup*>(TowerRankView::getInstance()), static_cast<Popup*>(TowerStageView::getInstance()),
              static_cast<Popup*>(TowerView::getInstance())})
            screen->close();
    }

    TowerStageViewImpl& floors() { return static_cast<TowerStageViewImpl&>(*TowerStageView::getInstance()); }
    static ui::Object& part(Popup& screen, std::string_view name) { return *ui::require(screen.view(), name); }
    // Reads from the floors panel alone; for another screen, pass it to part(). A slash in a name
    // steps into a child, as in "n5/n3".
    std::string text(std::string_view name) { return part(floors(), name).getText(); }

    /// The service's record of what the player has cleared, as a won battle leaves it.
    void cleared(std::map<std::string, std::vector<int>> floors, const std::string& token = kToken) {
        // Sets the generals of the named floors and leaves the other floors as they were, so a
        // second call adds to the first. The key "1" is the first tower, so floors of another
        // tower cannot be marked here.
        service.withStore([&](service::Store& store) {
            for (const auto& [war, heroes] : floors)
                service::RowsForTests(store).accounts()[token]["towerClears"]["1"][war] = heroes;
        });
    }
    int64_t serviceGold() {
        int64_t gold = 0;
        service.withStore([&](service::Store& store) {
            // An account with no gold written yet counts as holding 500, the sum that the prices
            // in these tests are reckoned from.
            gold = service::RowsForTests(store).accounts()[kToken].value("gold", int64_t{500});
        });
        return gold;
    }

    // Goes the player's way, through the list's first row. It returns void because ASSERT_EQ needs
    // that, and a failure there leaves this helper only, not the test that called it.
    void openSpire() {
        TowerView::getInstance()->init();
        settle();
        auto& list = *ui::require<ui::List>(TowerView::getInstance()->view(), "n1");
        ASSERT_EQ(list.getNumItems(), 4);
        list.getItem(0)->click();
        settle();
    }
    // Asks for the floors again without passing through the list, for a test that changes the
    // service's record while the panel is already up.
    void reopenSpire() {
        floors().getTowerData(kSpire);
        settle();
    }
};

}  // namespace

TEST_F(Tower, ListsTheOpenTowersInTheirOrderAndOpensTheFloors) {
    TowerView::getInstance()->init();
    settle();
    auto& list = static_cast<TowerViewImpl&>(*TowerView::getInstance());
    EXPECT_THAT(list.towers(), ElementsAre(std::pair(1, 1), std::pair(2, 2), std::pair(4, 4), std::pair(5, 5)))
        << "the third tower's season is over";
    EXPECT_TRUE(part(list, "n2").isVisible()) << "five towers do not fit";

    // Rows count from zero, so item 1 is the second tower. The click both records the tower in the
    // history and has the panel load its floors.
    ui::require<ui::List>(list.view(), "n1")->getItem(1)->click();
    settle();
    EXPECT_EQ(history->tower_id, kStair);
    EXPECT_EQ(floors().getTowerID(), kStair);
    EXPECT_EQ(floors().currentFloor(), 201);
    EXPECT_THAT(text("n20"), HasSubstr("2025-05-26 - 2025-06-22"));
    // The season ends on 22 June at 23:59:59 China time and the game starts on 2 June at 20:00,
    // which leaves 20 days, 3 hours and 59 minutes; the seconds are dropped.
    EXPECT_EQ(text("n37"), "Time left: 20d 03h 59m");
    EXPECT_TRUE(part(floors(), "n24").isVisible() && part(floors(), "n22").isVisible()) << "its rankings are 3 and 2";
    EXPECT_EQ(floors().component()->getController("c1")->getSelectedIndex(), TowerStageViewImpl::kNoSweep);
}

// A game on the day this was written, Tuesday 29 December 2026: its service moves the sample's seasons by the whole
// weeks since the seeded runs' Monday, so the same towers are open, a day further into their season.
class TowerToday : public Tower {
protected:
    // Noon in UTC and 20:00 in China, the same hour as in the seeded runs, so the time left
    // differs from theirs by whole days only.
    static constexpr int64_t kTuesday29December2026 = 1'798'545'600;
    TowerToday() : Tower(kTuesday29December2026) {}
};

TEST_F(TowerToday, ListsTheSameTowersWithTheirSeasonsMovedByWholeWeeks) {
    TowerView::getInstance()->init();
    settle();
    auto& list = static_cast<TowerViewImpl&>(*TowerView::getInstance());
    EXPECT_THAT(list.towers(), ElementsAre(std::pair(1, 1), std::pair(2, 2), std::pair(4, 4), std::pair(5, 5)));
    ui::require<ui::List>(list.view(), "n1")->getItem(1)->click();
    settle();
    // From 26 May 2025 to 21 December 2026 is 574 days, exactly 82 weeks, so the season still
    // starts on a Monday and still lasts four weeks.
    EXPECT_THAT(text("n20"), HasSubstr("2026-12-21 - 2027-01-17"));
    EXPECT_EQ(text("n37"), "Time left: 19d 03h 59m");

    // The game's own reading of the table, on this clock, moves them alike.
    qvData->getDicTower();
    EXPECT_EQ(qvData->dicTower.rowOrEmpty(kStair).start_time, "2026-12-21 00:00:00");
    EXPECT_EQ(qvData->dicTower.rowOrEmpty(kStair).end_time, "2027-01-17 23:59:59");
    EXPECT_EQ(qvData->dicTower.rowOrEmpty(3).end_time, "2020-12-31 23:59:59") << "a season over long ago stays";
}

TEST_F(Tower, TheFirstUnclearedFloorIsCurrentAndLockedFloorsShowSo) {
    cleared({{"101", {1, 2}}, {"102", {1}}});
    openSpire();
    EXPECT_EQ(floors().currentFloor(), kLampRoom);
    EXPECT_EQ(floors().selectedRow(), 2);
    // General 1 cleared both 101 and 102 and counts twice; general 2 cleared 101 alone and counts
    // once.
    EXPECT_EQ(history->wujiang_map_b, (std::map<int, int>{{1, 2}, {2, 1}})) << "uses per general over the floors";
    EXPECT_EQ(text("n12"), "Floor 3: The Lamp Room");
    EXPECT_EQ(text("n5/n3"), "Open to all");

    auto& rows = *ui::require<ui::List>(floors().view(), "n19");
    // One page number carries both the row's parity and its state, so a cleared row is page 2 or
    // page 5 depending on where it stands. The cast is needed because the list hands out plain
    // objects, which have no controllers.
    const auto page = [&](int row) {
        return dynamic_cast<ui::Component*>(rows.getItem(row))->getController("c2")->getSelectedIndex();
    };
    EXPECT_EQ(page(0), 2) << "an even row, cleared";
    EXPECT_EQ(page(1), 5) << "an odd row, cleared";
    EXPECT_EQ(page(2), 1) << "an even row, open";
    EXPECT_EQ(page(3), 3) << "an odd row, locked until 103 is cleared";

    // A locked row can still be chosen: currentFloor() then follows the selection rather than the
    // first uncleared floor, and the panel turns to its locked page.
    rows.getItem(3)->click();
    EXPECT_EQ(floors().currentFloor(), kBeacon);
    EXPECT_EQ(floors().component()->getController("c1")->getSelectedIndex(), TowerStageViewImpl::kLockedFloor);
}

TEST_F(Tower, DatesAndCountDownsAreInChinaTime) {
    // The second moment is 22:13 on 14 November in UTC, already the 15th in China, so a conversion
    // that left out the eight hours would fail here.
    const std::pair<int64_t, const char*> dates[] = {{0, "1970-01-01"}, {1'700'000'000, "2023-11-15"}};
    for (const auto& [seconds, text] : dates) EXPECT_EQ(TowerStageViewImpl::timeStampToString(seconds), text);
    // 90061 seconds are a day, an hour, a minute and a second. Two digits are the least width, not
    // a limit, as 100 days show. A time already past is not held at zero: -100 seconds divide to
    // -1 minute, rounded toward zero.
    const std::pair<int64_t, const char*> left[] = {
        {90061, "01d 01h 01m"}, {59, "00d 00h 00m"}, {8'640'000, "100d 00h 00m"}, {-100, "00d 00h -01m"}};
    for (const auto& [seconds, text] : left) EXPECT_EQ(TowerStageViewImpl::initCountDown(seconds), text);
}

TEST_F(Tower, AChallengeMarksTheFloorAndBansAndFixesGenerals) {
    openSpire();
    // Nothing is cleared yet, so the panel stands on floor 101 and the challenge is for it. The
    // general that the floor fixes goes to force_list_c and the banned one to force_list_d, with
    // -1 after the last entry of each.
    part(floors(), "n17").click();
    EXPECT_EQ(history->tower_war_id, kGate);
    EXPECT_EQ(history->tower_war_heroes_id, 1);
    EXPECT_EQ(history->battle_mode, BattleKind::Tower);
    ASSERT_EQ(history->force_list_c.size(), 16u);
    EXPECT_EQ(history->force_list_c[0], kAren);
    EXPECT_EQ(history->force_list_c[1], -1);
    EXPECT_EQ(history->force_list_d[0], kCorwen) << "the floor bans general 3";
    EXPECT_EQ(history->force_list_d[1], -1);
}

TEST_F(Tower, ASweepChargesTheServiceAndGrantsTheFloorsRewards) {
    cleared({{"101", {1}}});
    openSpire();
    ASSERT_EQ(floors().currentFloor(), kFlight);
    EXPECT_TRUE(part(floors(), "n25").isTouchable()) << "the second floor asks for no battle value";
    EXPECT_FALSE(part(floors(), "n25").isGrayed());

    // Read before the sweep, so that the checks measure what the sweep adds and not what the bag
    // held already.
    const int herbs = history->getConsumeGoodNum(kHerb);
    floors().sweep(kSpire, kFlight, floors().skillsOfSweep());
    settle();
    EXPECT_EQ(serviceGold(), 450) << "the tower's price, from its own table";
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbs + 2);
    EXPECT_EQ(floors().currentFloor(), kLampRoom);
    EXPECT_TRUE(part(floors(), "n25").isGrayed()) << "floor 3 asks more Might a seat than this company has";
    EXPECT_FALSE(part(floors(), "n25").isTouchable());

    // Called directly, past the button, so that the refusal is tested where the sweep is handled.
    // Neither the gold nor the herbs may move.
    floors().sweep(kSpire, kFlight, {});
    settle();
    EXPECT_EQ(serviceGold(), 450) << "a cleared floor is not swept again";
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbs + 2);

    service.withStore([](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = 10; });
    floors().sweep(kSpire, kLampRoom, {});
    settle();
    EXPECT_EQ(floors().currentFloor(), kLampRoom) << "too little gold";

    // The reset has a price too, 20 of these 500, so the purse is filled again first. It wipes the
    // clears, which puts the panel back on the first floor.
    service.withStore([](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = 500; });
    floors().reset(kSpire);
    settle();
    EXPECT_EQ(serviceGold(), 480);
    EXPECT_EQ(floors().currentFloor(), kGate);
}

// A paid post that does not go says nothing of a purchase that may have gone through: the same sweep asked for again
// while the first is out is that one, whose answer tells it, and a reset without a login tells why it could not go. The
// service charges the one sweep alone.
TEST_F(Tower, APaidPostThatDoesNotGoNeverSaysThatItMayHaveGoneThrough) {
    cleared({{"101", {1}}});
    openSpire();
    // Must stand before the sweeps, so that a message shown while they are under way is counted.
    const support::Told told(support::Told::Looking::EveryTick);
    floors().sweep(kSpire, kFlight, floors().skillsOfSweep());
    // No settle() comes between the two calls: the second has to find the first still unanswered.
    // After an answer it would be a sweep of a cleared floor, which is another case.
    floors().sweep(kSpire, kFlight, floors().skillsOfSweep());
    settle();
    EXPECT_EQ(serviceGold(), 450) << "swept once";
    EXPECT_EQ(floors().currentFloor(), kLampRoom);

    HttpManager::getInstance()->setToken("");
    floors().reset(kSpire);
    settle();
    EXPECT_EQ(serviceGold(), 450) << "no reset without a login";
    EXPECT_EQ(told.count(LL("owed_purchase_unheard")), 0) << "that it may have gone through";
    EXPECT_EQ(told.count(LL("wangluocuowuqingchongshi")), 1) << "why it could not go";
}

// Once the last floor is swept, nothing on the panel may still act on a floor.
TEST_F(Tower, AClearedTowerOffersNoFloorToFightOrSweep) {
    // The lists of generals are empty on purpose: a floor counts as cleared because it is in the
    // record, whoever fought there.
    cleared({{"101", {}}, {"102", {}}, {"103", {}}});
    openSpire();
    ASSERT_EQ(floors().currentFloor(), kBeacon);
    cleared({{"104", {}}});
    reopenSpire();
    EXPECT_EQ(floors().currentFloor(), 0);
    EXPECT_EQ(floors().component()->getController("c1")->getSelectedIndex(), TowerStageViewImpl::kClearedFloor);
    EXPECT_FALSE(part(floors(), "n17").isTouchable());
    EXPECT_FALSE(part(floors(), "n25").isTouchable());
    // Set to zero so that a click which still started a challenge would show as a floor's number.
    history->tower_war_id = 0;
    part(floors(), "n17").click();
    EXPECT_EQ(history->tower_war_id, 0);
}

TEST_F(Tower, AFailedListAfterABattleEndsTheTowerBattle) {
    history->tower_id = kSpire;
    history->tower_war_id = kFlight;
    service.setFault("/getTower", service::Service::Fault::ServerError);
    TowerView::getInstance()->show(true);
    settle();
    EXPECT_EQ(history->tower_war_id, 0);
    EXPECT_FALSE(TowerView::getInstance()->isOpen());

    service.setFault("/getTower", service::Service::Fault::None);
    // The failed list has just cleared the floor, so the return from battle is set up again. The
    // tower was not cleared, and it is what the floors open on.
    history->tower_war_id = kFlight;
    TowerView::getInstance()->show(true);
    settle();
    EXPECT_TRUE(TowerStageView::getInstance()->isOpen()) << "back from a floor, straight to the floors";
    EXPECT_EQ(floors().getTowerID(), kSpire);
}

TEST_F(Tower, TheRankingsShowThePodiumTheListAndTheOwnRowWithoutOthersTokens) {
    service.withStore([](service::Store& store) {
        for (int rival = 0; rival < 5; ++rival) {
            service::Json& account = service::RowsForTests(store).accounts()["rival-" + std::to_string(rival)];
            account["name"] = "Rival " + std::to_string(rival);
            // Rival n clears n + 1 floors from 101 up. Rival 4 is thus given 105, which the tower
            // does not have; it earns nothing, so rivals 3 and 4 tie at four floors.
            for (int floor = 101; floor <= 101 + rival; ++floor)
                account["towerClears"]["1"][std::to_string(floor)] = service::Json::array();
        }
        service::RowsForTests(store).accounts()[kToken]["name"] = "Aren";
        service::RowsForTests(store).accounts()[kToken]["towerClears"]["1"]["101"] = service::Json::array();
    });
    TowerRankView::getInstance()->init();
    settle();
    auto& ranks = static_cast<TowerRankViewImpl&>(*TowerRankView::getInstance());
    EXPECT_EQ(ranks.shownTower(), 1);
    EXPECT_EQ(ranks.shownKind(), TowerRankViewImpl::kHighestFloor);
    EXPECT_EQ(part(ranks, "n57").getText(), "Highest floor");
    EXPECT_EQ(part(ranks, "n7/n3").getText(), "Rival 3")
        << "rivals 3 and 4 both reached the top; ties keep their order";
    EXPECT_EQ(part(ranks, "n7/n4").getText(), "4 floors");
    // Six accounts have clears, five rivals and the player; three stand on the podium and the
    // other three fill the list.
    EXPECT_EQ(ui::require<ui::List>(ranks.view(), "n35")->getNumItems(), 3);
    EXPECT_TRUE(part(ranks, "n36").isVisible());
    EXPECT_EQ(part(ranks, "n36/n4").getText(), "Aren");
    // The player and Rival 0 have one floor each and share the last two places, so either rank is
    // right.
    EXPECT_THAT(part(ranks, "n36/n2").getText(), testing::AnyOf("5", "6"));

    for (const service::Request& request : service.received("/getTowerRank")) EXPECT_EQ(request.field("rankID"), "1");
    // No row hands out another player's token.
    std::string replies;
    // The filter sees only replies sent from now on, which is why the ranking is asked for once
    // more.
    service.setReplyFilter([&](const std::string&, std::string& body) { replies += body; });
    ranks.getRankData(1, TowerRankViewImpl::kHighestFloor);
    settle();
    // Shows that a reply was caught at all; with none, the next check would pass on an empty
    // string. Names are written "Rival 3", so "rival-" can match a token only.
    EXPECT_THAT(replies, HasSubstr(kToken));
    EXPECT_THAT(replies, testing::Not(HasSubstr("rival-")));

    service.setFault("/getTowerRank", service::Service::Fault::ServerError);
    ranks.getRankData(1, TowerRankViewImpl::kHighestFloor);
    settle();
    EXPECT_FALSE(part(ranks, "n36").isVisible());
    // The podium goes back to its placeholder words instead of keeping the names from the last
    // good answer.
    EXPECT_EQ(part(ranks, "n7/n3").getText(), "Open to all");
}
