// What a real battle feeds: the treasure hunt's report, the generals' missions and the weapon that the player chose.
#include <gmock/gmock.h>
#include <json/value.h>

#include <nlohmann/json.hpp>

#include "battle/whole/ScriptedBattle.h"
#include "core/JsonAccess.h"
#include "data/codes/Effect.h"
#include "data/tables/TrainingMission.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Random.h"
#include "screens/classic/equipment/ArmorController_yv.h"
#include "screens/classic/missions/MissionSystem.h"
#include "service/Service.h"
#include "ui/common/ScreenTools.h"

using namespace support::sample;

namespace {

class BattleRecords : public ScriptedBattle {
protected:
    /// Aren beside a raider who has nobody else.
    static constexpr std::string_view kDuel = R"(
        background map=1
        place 0 6 5
        enemies {
            unit raider1 7 5
        })";

    void SetUp() override {
        ScriptedBattle::SetUp();
        giveEffect(kAren, static_cast<int>(Effect::HitRate), {100});
    }

    void strikeTheRaider() {
        play("tap-general aren-holt\n tap-general aren-holt\n tap-action attack\n tap-general raider1");
    }
};

TEST_F(BattleRecords, AWonBattleIsReportedAsItWasPlayedAndItsMissionRewardsOnce) {
    begin({kAren}, kDuel);
    Json::Value missions;
    ASSERT_TRUE(js::parse(
        R"([{"name": "Aren1", "hid": 1, "mission": [{"type": 6, "value": "1", "award": 1, "power": 3}]}])", missions));
    ASSERT_TRUE(qvData->dicMission->loadJsonValue(missions));
    HistoryActor& aren = general(kAren);
    const int points = aren.GetCurTrainingPoints();
    general(kRaider).SetCurHp(1);

    strikeTheRaider();
    play("wait-for battle-state AfterVictory\n wait 30");
    EXPECT_EQ(aren.GetCurTrainingPoints(), points + 3);

    const auto reports = service().received("/updateMonthTaskActivityGK");
    ASSERT_EQ(reports.size(), 1u);
    const auto played = nlohmann::json::parse(reports[0].field("searchDragons"));
    const int arensClass = qvData->dicJobClass[aren.GetActorOccuType()].cid;
    const int raidersClass = qvData->dicJobClass[general(kRaider).GetActorOccuType()].cid;
    EXPECT_EQ(played["killPeople"], 1);
    EXPECT_EQ(played["actionKillActor"], 1);
    EXPECT_GT(played["totalHeroHarm"], 0);
    EXPECT_EQ(played["actionHeroHarm"], played["totalHeroHarm"]);
    EXPECT_EQ(played["heroList"], nlohmann::json::array({kAren + 1}));
    EXPECT_EQ(played["jobCidList"], nlohmann::json::array({arensClass}));
    EXPECT_EQ(played["jobCidKillList"],
              nlohmann::json::parse(fmt::format(R"([{{"cid": {}, "iKilled": 1}}])", arensClass)));
    EXPECT_EQ(played["killedJobEnEmy"],
              nlohmann::json::parse(fmt::format(R"([{{"cid": {}, "iKilledEnEmy": 1}}])", raidersClass)));
    EXPECT_EQ(played["skillTimes"], 0);
    EXPECT_EQ(played["gkid"], history->game_scene);

    ASSERT_TRUE(history->SaveHistory(1));
    ASSERT_TRUE(history->LoadHistory(1));
    MissionSystem::getInstance()->updateMissionCompletion();
    MissionSystem::getInstance()->notifyAll();
    EXPECT_EQ(history->actor(kAren)->GetCurTrainingPoints(), points + 3);
}

TEST_F(BattleRecords, TheWeaponChosenOnTheEquipmentScreenStrikesInTheNextBattle) {
    const auto raidersLoss = [this](bool swapped) {
        chess().removeAllScreen();  // The battle before.
        enlist({kAren}, kDuel);
        history->addGood(HistoryGood(kDawnbrand, 1));
        if (swapped) {
            ArmorController_yv::getInstance()->show(true);
            ArmorController_yv::getInstance()->addParent(mainScene());
            play("wait-for ListView_wq");
            // A press that spans the turn of a second would be a long one.
            while (engine::Clock::nowMillis() % 1000 > 500) step();
            play("tap text Dawnbrand\n tap Button_close\n wait-for not ListView_wq");
        }
        EXPECT_EQ(general(kAren).weapon.GetGoodID(), swapped ? kDawnbrand : kIronSword);
        engine::Random::fixSeed(3);
        march();
        // Tough enough to outlive a double strike of the better weapon, so that the blow is measured and the battle
        // goes on to its question.
        general(kRaider).SetBaseHp(5000);
        general(kRaider).SetCurHp(5000);
        const int64_t before = general(kRaider).GetCurHp();
        strikeTheRaider();
        // With nobody left to act, the bar asks whether to end the turn.
        play("wait-for hurt raider1\n wait-for btn_quXiao\n tap btn_quXiao");
        return before - general(kRaider).GetCurHp();
    };
    const int64_t plain = raidersLoss(false);
    EXPECT_GT(plain, 0);
    EXPECT_GT(raidersLoss(true), plain);
}

}  // namespace
