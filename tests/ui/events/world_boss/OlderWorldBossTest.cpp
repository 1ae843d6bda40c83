#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "platform/engine/system/Clock.h"
#include "state/History.h"
#include "state/Var.h"
#include "support/WebClientWorld.h"
#include "ui/events/world_boss/WorldBossController.h"
#include "ui/events/world_boss/WorldBossData.h"

namespace {

/// The sample's boss table has boss 1, 200000 HP and three challenges a day, which the service lists.
constexpr int kBoss = 1, kBossHp = 200000;

class OlderWorldBoss : public support::WebClientWorld {
protected:
    OlderWorldBoss() : WebClientWorld("oldest") { history->InitHistory(); }

    static void list(int64_t endTime, const char* extra = "") {
        Json::Value bosses;
        bosses["status"] = 1;
        Json::Value boss;
        boss["id"] = kBoss;
        boss["end_time"] = static_cast<Json::Int64>(endTime);
        boss["userTodayLeftNum"] = 3;
        if (*extra) boss[extra] = "kept";
        bosses["list"].append(boss);
        qvData->replies->worldBossList = bosses;
    }
};

TEST_F(OlderWorldBoss, TheTimeLeftIsInDaysHoursAndMinutesAndAnEntryKeepsWhatAnEarlierOneGave) {
    WorldBossData data;
    list(engine::Clock::nowSeconds() + 90061, "face");
    data.setBossID(kBoss);
    EXPECT_EQ(data.getLeftStr(), "1 d 1 h 1 min");
    EXPECT_EQ(data.getLeftFightNums(), 3);

    list(engine::Clock::nowSeconds() - 5);
    data.updateData();
    EXPECT_EQ(data.getLeftStr(), "0 d 0 h 0 min");
    EXPECT_LT(data.getLeftTime(), 0);
    EXPECT_EQ(data.getShowData()["face"].asString(), "kept");
}

TEST_F(OlderWorldBoss, TheServiceGivesTheBossHpToTheScriptASweepTakesAChallengeAndGoldBuysOne) {
    list(engine::Clock::nowSeconds() + 3600);
    WorldBossController* boss = WorldBossController::getInstance();
    history->var(Var::WorldBossHp) = 0;
    boss->procVar6000();  // no boss chosen: nothing is asked
    finishRequests();
    EXPECT_EQ(history->var(Var::WorldBossHp), 0);

    boss->setBossID(kBoss);
    boss->procVar6000();
    finishRequests();
    EXPECT_EQ(history->var(Var::WorldBossHp), kBossHp);
    EXPECT_EQ(history->world_boss_hp, kBossHp);

    WorldBossData data;
    data.setBossID(kBoss);
    std::vector<int> statuses;
    for (int sweep = 0; sweep < 4; ++sweep) {
        data.saodang(1, [&](const nlohmann::json& reply) { statuses.push_back(reply.value("status", 0)); });
        finishRequests();
    }
    // Three challenges a day: the fourth sweep is refused.
    EXPECT_EQ(statuses, (std::vector<int>{1, 1, 1, -1}));
    data.refreshWorldBoss(kBoss, {});
    finishRequests();
    EXPECT_EQ(data.getLeftFightNums(), 0);

    // A challenge costs the table's 20 gold and is one more for today; with too little gold nothing is bought, and
    // the screen hears of no refusal.
    service.withStore([](service::Store& store) { store.accounts()[kToken]["gold"] = 30; });
    std::vector<int> bought;
    for (int buy = 0; buy < 2; ++buy) {
        data.buyNum(1, [&](const nlohmann::json& reply) { bought.push_back(reply.value("userTodayLeftNum", -1)); });
        finishRequests();
    }
    EXPECT_EQ(bought, (std::vector<int>{1}));
    int64_t gold = 0;
    service.withStore([&](service::Store& store) { gold = store.accounts()[kToken].value("gold", int64_t{0}); });
    EXPECT_EQ(gold, 10);
    data.refreshWorldBoss(kBoss, {});
    finishRequests();
    EXPECT_EQ(data.getLeftFightNums(), 1);
}

}  // namespace
