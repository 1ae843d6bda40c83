#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/HttpManager.h"
#include "platform/engine/system/Clock.h"
#include "state/History.h"
#include "state/Var.h"
#include "state/history/WorldBossBattle.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/WebClientWorld.h"
#include "ui/events/world_boss/BossFight.h"
#include "ui/events/world_boss/WorldBossController.h"
#include "ui/events/world_boss/WorldBossData.h"

namespace {

/// The sample's boss table has boss 1, 200000 HP and three challenges a day, which the service lists.
constexpr int kBoss = 1, kBossHp = 200000;
/// The boss's stage, and what every stage pays on the service.
constexpr int kBossScene = 6, kStageGoods = 21;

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

    /// The victory over the boss, for a fight that took `damage` off him, as the battle's end reports it; `begun` as
    /// the sortie begins it.
    void winFight(int64_t damage, bool begun = true, int bossId = kBoss) {
        if (begun) qvData->setWorldBossStart(bossId, kBossScene, 1);
        finishRequests();
        history->game_scene = kBossScene;
        boss_fight::tookOffTheBoss(bossId, damage);
        BattleControler control;
        control.getRewardItemAfterVictory();
        finishRequests();
    }

    /// The boss's HP and the challenges left, as the older screen asks for them.
    std::pair<double, int> bossNow() {
        list(engine::Clock::nowSeconds() + 3600);
        WorldBossData data;
        data.setBossID(kBoss);
        double hp = -1;
        data.refreshWorldBoss(kBoss, [&](double now) { hp = now; });
        finishRequests();
        return {hp, data.getLeftFightNums()};
    }

    int64_t damageOnBoard() {
        int64_t damage = 0;
        service.withStore([&](service::Store& store) {
            damage = service::RowsForTests(store)
                         .accounts()[kToken]
                         .value("worldBossDamage", service::Json::object())
                         .value("1", int64_t{0});
        });
        return damage;
    }
};

TEST_F(OlderWorldBoss, TheTimeLeftIsInDaysHoursAndMinutesAndAnEntryKeepsWhatAnEarlierOneGave) {
    WorldBossData data;
    list(engine::Clock::nowSeconds() + 90061, "face");
    data.setBossID(kBoss);
    EXPECT_EQ(data.getLeftStr(), "1d 1h 1m");
    EXPECT_EQ(data.getLeftFightNums(), 3);

    list(engine::Clock::nowSeconds() - 5);
    data.updateData();
    EXPECT_EQ(data.getLeftStr(), "0d 0h 0m");
    EXPECT_LT(data.getLeftTime(), 0);
    EXPECT_EQ(data.getShowData()["face"].asString(), "kept");
}

TEST_F(OlderWorldBoss, TheServiceNamesTheBossAndGivesHisHpToTheScriptAndGoldBuysAChallenge) {
    qvData->listWorldBoss();
    finishRequests();
    const Json::Value& listed = qvData->replies->worldBossList["list"][0];
    EXPECT_EQ(listed["name"].asString(), "The Ash Champion") << "the boss table's name, as his text has it";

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

    // A challenge costs the table's 20 gold and is one more for today; with too little gold nothing is bought, and
    // the screen hears of no refusal.
    const std::string today = std::to_string((engine::Clock::nowSeconds() + 8 * 3600) / 86400);
    service.withStore([&](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["worldBossFights"]["1"][today] = 3;
        service::RowsForTests(store).accounts()[kToken]["gold"] = 30;
    });
    WorldBossData data;
    data.setBossID(kBoss);
    std::vector<int> bought;
    for (int buy = 0; buy < 2; ++buy) {
        data.buyNum(1, [&](const nlohmann::json& reply) { bought.push_back(reply.value("userTodayLeftNum", -1)); });
        finishRequests();
    }
    EXPECT_EQ(bought, (std::vector<int>{1}));
    int64_t gold = 0;
    service.withStore([&](service::Store& store) {
        gold = service::RowsForTests(store).accounts()[kToken].value("gold", int64_t{0});
    });
    EXPECT_EQ(gold, 10);
    data.refreshWorldBoss(kBoss, {});
    finishRequests();
    EXPECT_EQ(data.getLeftFightNums(), 1);
}

// A sweep fights the player's best fight again: before any fight there is nothing to sweep, and the refusal takes
// neither a challenge nor HP; after fights it takes a challenge and the best fight's damage, and gives the reward.
TEST_F(OlderWorldBoss, ASweepRepeatsTheBestFightAndIsRefusedBeforeAnyFight) {
    list(engine::Clock::nowSeconds() + 3600);
    WorldBossData data;
    data.setBossID(kBoss);
    nlohmann::json reply;
    const auto sweep = [&] {
        data.saodang(1, [&](const ServiceReply& answer) { reply = answer.body(); });
        finishRequests();
        return reply.value("status", 0);
    };
    EXPECT_EQ(sweep(), -1);
    EXPECT_THAT(reply.value("message", ""), testing::HasSubstr("Nothing to sweep"));
    EXPECT_EQ(bossNow(), std::pair(double(kBossHp), 3)) << "a refused sweep takes nothing";

    winFight(1'000);
    winFight(12'345);
    EXPECT_EQ(sweep(), 1);
    EXPECT_EQ(reply["rewardList"], (nlohmann::json{{{"itemID", 27}, {"itemNum", 2}}}));
    EXPECT_EQ(bossNow(), std::pair(double(kBossHp - 1'000 - 2 * 12'345), 0));
    EXPECT_EQ(damageOnBoard(), 1'000 + 2 * 12'345);

    EXPECT_EQ(sweep(), -1) << "no challenge left";
    EXPECT_EQ(damageOnBoard(), 1'000 + 2 * 12'345);
}

TEST_F(OlderWorldBoss, AWonFightTakesItsDamageOffTheSharedHpOnceAndNeverMoreThanIsLeft) {
    winFight(12'345);
    EXPECT_EQ(bossNow(), std::pair(double(kBossHp - 12'345), 2));
    const int paid = qvData->getGoodCountFromBagByGoldId(kStageGoods);
    EXPECT_GT(paid, 0);

    // The same fight reported again counts nothing and pays nothing.
    winFight(12'345, false);
    EXPECT_EQ(bossNow(), std::pair(double(kBossHp - 12'345), 2));
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kStageGoods), paid);

    winFight(int64_t{5} * kBossHp);
    EXPECT_EQ(bossNow(), std::pair(0.0, 1));
    EXPECT_EQ(damageOnBoard(), kBossHp) << "no more than the boss had";
}

TEST_F(OlderWorldBoss, AFightThatTheServiceCannotCountIsRefusedAndPaysNothing) {
    const std::string today = std::to_string((engine::Clock::nowSeconds() + 8 * 3600) / 86400);
    const struct {
        const char* what;
        bool begun;
        int bossId, fightsUsed;
    } cases[] = {{"never begun", false, kBoss, 0}, {"no such boss", true, 9, 0}, {"no challenge left", true, kBoss, 3}};
    for (const auto& each : cases) {
        service.withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken] = {
                {"worldBossFights", {{"1", {{today, each.fightsUsed}}}}}};
        });
        winFight(5'000, each.begun, each.bossId);
        EXPECT_EQ(bossNow().first, kBossHp) << each.what;
        EXPECT_EQ(damageOnBoard(), 0) << each.what;
        EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kStageGoods), 0) << each.what;
    }
}

// A game that reports the fight by both routes has it counted by the first only.
TEST_F(OlderWorldBoss, AFightReportedByTheNewerRouteTooCountsOnce) {
    qvData->setWorldBossStart(kBoss, kBossScene, 1);
    finishRequests();
    history->world_boss_server_id = "fight";
    history->world_boss_id_list = "19";
    boss_fight::tookOffTheBoss(kBoss, 7'000);
    BattleControler().getRewardItemAfterWorldBoss();
    finishRequests();
    winFight(0, false);
    EXPECT_EQ(bossNow(), std::pair(double(kBossHp - 7'000), 2));
}

// Two games against one service: what this player's fight took off the boss is what the other one sees.
TEST_F(OlderWorldBoss, AnotherGameSeesTheHpThatThisOneTook) {
    winFight(5'000);
    const std::string play = writable.write("other.play", R"(wait-for bglayer
wait 20
if "screen LogoScreen" tap 345 468
wait-for screen RedeScreen
until "awaits choice" if "awaits talk" tap 675 300
choose 1
until "Button_boss" if "awaits talk" tap 675 300
wait 30
tap Button_boss
wait-for node Text_HP text 195000
)");
    EXPECT_EQ(boss_fight::playAnotherGame(service.address(), "oldest", writable.path(), play), 0)
        << "see " << (writable.path() / "other.log");
}

}  // namespace
