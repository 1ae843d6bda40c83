/*
 * Runs the mission, random bonus and dragon hunt code and checks the state it leaves. The hunt
 * tests start a history, call the controller and then settle() before they read the activity,
 * which the service's answer fills. Others hand a rewritten mission table, a list of weights or an
 * odd document straight to the code.
 */
#include <gmock/gmock.h>
#include <json/value.h>

#include "core/JsonAccess.h"
#include "screens/classic/missions/MissionSystem.h"
#include "screens/classic/missions/RandomBonus.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/OnlineWorld.h"

namespace {

using namespace support::sample;
using Missions = support::OnlineWorld;

TEST_F(Missions, AMetMissionRewardsOnceAndBrokenRowsArePassedOver) {
    setTable("dic_mission", R"([
        {"name": "Nobody", "hid": 5000, "mission": [{"type": 2, "value": "1", "award": 1, "power": 9}]},
        {"name": "Aren2", "hid": 1, "mission": [{"type": 2, "value": "1", "award": 1, "power": 3},
                                                {"type": 2, "value": "1", "award": 4, "power": 5000},
                                                {"type": 2, "value": "40", "award": 1, "power": 50}]}])");
    // A gain of exactly 3 leaves no room for the row of hid 5000, the award of 4 or the mission
    // with value 40.
    history->InitHistory();
    history->DealActorJoin(kAren, 3, false);
    const HistoryActor& aren = *history->actor(kAren);
    const int before = aren.GetCurTrainingPoints();

    // The second pass meets a mission already rewarded; paying it again would give 6 points
    // instead of 3.
    for (int action = 0; action < 2; ++action) {
        MissionSystem::getInstance()->updateMissionCompletion();
        MissionSystem::getInstance()->notifyAll();
    }
    EXPECT_EQ(aren.GetCurTrainingPoints(), before + 3);
    EXPECT_FALSE(aren.isMissionCompleted(1));
}

TEST_F(Missions, TheBonusFollowsItsPercentagesHoweverLongTheTable) {
    // Index 0 has 20 percent, index 79 has 10, and the other 70 yield no bonus, hence three
    // distinct results. Of 5000 draws about 1000 and 500 are expected, and 120 is more than four
    // standard deviations.
    std::vector<int> weights(80, 0);
    weights.front() = 20;
    weights.back() = 10;
    std::map<int, int> draws;
    for (int i = 0; i < 5000; ++i) ++draws[RandomBonus::getRandomID(weights)];
    EXPECT_EQ(draws.size(), 3u);
    EXPECT_NEAR(draws[0], 1000, 120);
    EXPECT_NEAR(draws[79], 500, 120);

    // The weights now sum to 20 + 71 + 10 = 101, and a table above 100 yields no bonus.
    weights[1] = 71;
    EXPECT_EQ(RandomBonus::getRandomID(weights), RandomBonus::kNoBonus);
}

TEST_F(Missions, ReportedKillsMakeTheHuntsTaskClaimable) {
    history->InitHistory();
    SearchDragonsCtrl& hunt = *SearchDragonsCtrl::getInstance();
    hunt.killPeopleActor(static_cast<int>(Side::Enemy), 20);
    hunt.addVariableNum(300, 1);
    hunt.addVariableNum(301, 0);
    EXPECT_THAT(hunt.StrSearchDragonsData(1),
                testing::EndsWith(R"("skillTimes":0,"totalHeroHarm":0,"variableList":[300]})"));

    // The first round reads the tasks without a report, which shows that the red dot comes from
    // the report. Twenty kills are enough for both bounties.
    for (const bool reported : {false, true}) {
        if (reported) hunt.getSearchDragonsEnd(1, 0);
        settle();
        hunt.getSearchDragonsActHod();
        settle();
        // The sample's first bounty asks for three kills, its second for twenty.
        EXPECT_EQ(hunt.activity.m_tasks.at(1).size(), 2u);
        EXPECT_EQ(hunt.activity.m_taskRedDots[1][2], reported ? 1 : 0);
    }
}

// The sample's hunt is one of the timed events, which the service moves by whole weeks to the week of its clock: on a
// later day its period reads the same weekdays in that week, month and day before the time, as the other events do.
class HuntToday : public support::OnlineWorld {
protected:
    // Noon UTC, in seconds since 1970.
    static constexpr int64_t kTuesday29December2026 = 1'798'545'600;
    HuntToday() : OnlineWorld("classic", kTuesday29December2026) {}
};

TEST_F(Missions, TheHuntsPeriodIsItsWeeksAroundTheSamplesWeek) {
    history->InitHistory();
    SearchDragonsCtrl::getInstance()->getSearchDragonsActHod();
    settle();
    EXPECT_EQ(SearchDragonsCtrl::getInstance()->activity.TimeTxt, "Open 05-26 00:00 - 08-24 23:59");
}

TEST_F(HuntToday, TheHuntsPeriodMovesWithTheWeek) {
    history->InitHistory();
    SearchDragonsCtrl::getInstance()->getSearchDragonsActHod();
    settle();
    // The last date stays 90 days after the first, as from 05-26 to 08-24, and so falls in the
    // next year.
    EXPECT_EQ(SearchDragonsCtrl::getInstance()->activity.TimeTxt, "Open 12-21 00:00 - 03-21 23:59");
}

TEST_F(Missions, TheHuntsDocumentMayBeOddlyShaped) {
    history->InitHistory();
    Json::Value document;
    ASSERT_TRUE(js::parse(R"({"startTime": "soon", "endTime": 1e300, "shopObj": 7, "myActivityShop": {"1": {"9": 2}},
        "signObj": {"reward": {"1": {}, "2": {}, "3": []}}, "mySign": {"goods": [2], "daySignStatus": 0},
        "activityShopObj": {"goods": {"1": {"goods": {"title": "x", "9": {"consumes": [{"gid": 700}]},
                                                      "10": {"consumes": [{"gid": 501}]}}}}}})",
                          document));
    TreasureHunt hunt;
    hunt.loadJson(document);
    EXPECT_THAT(hunt.TimeTxt, testing::Not(testing::HasSubstr(":")));
    // Day 2 is listed in mySign and reads as signed. Of the other two, the first can be signed and
    // day 3 has to wait.
    EXPECT_EQ(hunt.m_signGoods[1].State, ActGoodsElem::kSignable);
    EXPECT_EQ(hunt.m_signGoods[2].State, ActGoodsElem::kSigned);
    EXPECT_EQ(hunt.m_signGoods[3].State, ActGoodsElem::kNotYet);
    // The key "title" is no number and makes no entry, which leaves goods 9 and 10. The 501 is
    // what good 10 consumes, not the 700 of good 9.
    EXPECT_EQ(hunt.m_actShopGoods.size(), 2u);
    EXPECT_EQ(hunt.m_actShopGoods[9].Completion, 2);
    EXPECT_EQ(hunt.ShopGId, 501);
}

}  // namespace
