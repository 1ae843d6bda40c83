/*
 * Plays the daily tasks end to end: a logged-in player makes progress, pays or buys, and
 * ActivityTaskData asks the service for lists and rewards. Progress is noted in the game's data,
 * sent to the service and read back through a new list, so the tests check the service's view and
 * not a local guess. A task's userStatus goes from 0 (not done) through 1 (claimable) to 2
 * (claimed). Answers arrive through callbacks while frames are played, which is why a wait follows
 * the requests. Bag and gold are read before a step and compared after it.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include <utility>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/ShopRecords.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "net/data/TaskFile.h"
#include "pay/QvGamePay.h"
#include "pay/SelectPayController.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "ui/activities/ActivityTaskData.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

// Also the key of this player's account in the service's store, so gold written there under it
// belongs to the player who logs in here.
constexpr const char* kToken = "task-runner";
constexpr int kDaily = 1;
constexpr int kSceneTask = 101, kForgeTask = 102;
constexpr int kHealingHerb = 20;  // gold-mall goods 21 gives five

class DailyTasks : public support::RunningGame {
protected:
    DailyTasks() : RunningGame("modern") {}

    // The switch has to be on before a test asks for the lists: at 0 the requests bring no
    // callback.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        modConst->OPEN_NEWTASKS = 1;
        logIn(kToken);
    }

    // Turns the callback into a return value: the answer is copied into `message` while frames are
    // played. Null comes back if nothing has arrived by the end of the wait.
    Json::Value list() {
        Json::Value message;
        tasks.getActivityDataFromServer(-1, [&](Json::Value& given) { message = given; });
        // Five frames at a time, so at most 24 rounds; the loop ends early once the callback has
        // filled the message.
        for (int frames = 0; frames < 120 && message.isNull(); frames += 5) play("wait 5");
        return message;
    }

    // An unknown task gives a null value, whose fields read as 0 through asInt. An expected 1 or 2
    // therefore also proves that the task was in the list.
    static Json::Value taskOf(const Json::Value& activity, int taskID) {
        for (const Json::Value& task : activity["userTaskList"])
            if (task["dayTaskID"].asInt() == taskID) return task;
        return Json::Value();
    }

    // Keeps the last lists in two places, actList and activityMessage; a claim has to update both.
    // GoogleTest builds a new fixture for each test, so no answers carry over.
    ActivityTaskData tasks;
};

TEST_F(DailyTasks, ProgressMadeInTheGameMakesATaskClaimableOnceAndItsGoodsArriveWithTheReceipt) {
    const Json::Value first = list();
    ASSERT_EQ(first["actList"].size(), 1u);
    EXPECT_EQ(taskOf(first["actList"][0], kSceneTask)["userStatus"].asInt(), 0);
    EXPECT_TRUE(tasks.checkActivityIsExistFromTaskTxt(kDaily)) << "a listed activity is recorded in the task file";

    // Noting the progress and sending it are two steps, and the frames after them let the service
    // take it in before the next list is asked for.
    qvData->saveTaskProgressByType(taskfile::kSceneReached, 3, 1, 0, false);
    qvData->updateTaskDataToServer();
    play("wait 10");
    EXPECT_EQ(taskOf(list()["actList"][0], kSceneTask)["userStatus"].asInt(), 1);

    const int herbs = history->getgoodnum(kHealingHerb);
    Json::Value scores;
    tasks.getTaskRewardFromServer(kDaily, kSceneTask, [&](Json::Value& given) { scores = given; });
    play("wait 20");
    ASSERT_TRUE(scores.isArray());
    EXPECT_EQ(scores[0]["userStatus"].asInt(), 1) << "the task's 20 points reach the first tier";
    EXPECT_EQ(taskOf(tasks.actList[0], kSceneTask)["userStatus"].asInt(), 2);
    EXPECT_EQ(taskOf(tasks.activityMessage["actList"][0], kSceneTask)["userStatus"].asInt(), 2);
    EXPECT_EQ(history->getgoodnum(kHealingHerb), herbs + 5);

    // Claimed already, and a task not done: the service refuses and nothing arrives.
    bool called = false;
    // A refused claim does not run its callback, so one flag serves both requests. The first task
    // stands at 2, the second is not done; the herbs stay at five more than at the start, not ten.
    tasks.getTaskRewardFromServer(kDaily, kSceneTask, [&](Json::Value&) { called = true; });
    tasks.getTaskRewardFromServer(kDaily, kForgeTask, [&](Json::Value&) { called = true; });
    play("wait 20");
    EXPECT_FALSE(called);
    EXPECT_EQ(history->getgoodnum(kHealingHerb), herbs + 5);
}

TEST_F(DailyTasks, AScoreTierIsClaimedOnlyWhenReachedAndOnlyOnce) {
    list();
    bool called = false;
    tasks.getScoreRewardFromServer(kDaily, 20, [&](Json::Value&) { called = true; });
    play("wait 20");
    EXPECT_FALSE(called) << "no task is done yet";

    qvData->saveTaskProgressByType(taskfile::kSceneReached, 3, 1, 0, false);
    qvData->updateTaskDataToServer();
    play("wait 10");
    // The claim brings the task's points, which take the first tier from 0 to 1. The tier's own
    // claim below then takes it to 2, while the second tier stays at 0.
    tasks.getTaskRewardFromServer(kDaily, kSceneTask, [](Json::Value&) {});
    play("wait 20");
    Json::Value scores;
    tasks.getScoreRewardFromServer(kDaily, 20, [&](Json::Value& given) { scores = given; });
    play("wait 20");
    ASSERT_TRUE(scores.isArray());
    EXPECT_EQ(scores[0]["userStatus"].asInt(), 2);
    EXPECT_EQ(scores[1]["userStatus"].asInt(), 0);

    // Cleared again so that the flag speaks for the repeated claim alone.
    called = false;
    tasks.getScoreRewardFromServer(kDaily, 20, [&](Json::Value&) { called = true; });
    play("wait 20");
    EXPECT_FALSE(called);
}

TEST_F(DailyTasks, TheListsAreNotAskedWithTheSwitchOff) {
    // SetUp has logged in with the switch at 1, so it is turned off here, before either way of
    // asking for the lists is tried.
    modConst->OPEN_NEWTASKS = 0;
    bool called = false;
    tasks.getActivityDataFromServer(-1, [&](Json::Value&) { called = true; });
    tasks.getActivityDataFromServerByLogin(-1, [&](Json::Value&) { called = true; });
    play("wait 10");
    EXPECT_FALSE(called);
    EXPECT_TRUE(tasks.activityMessage.isNull());
}

}  // namespace

namespace {

// A task of type 10 counts the money that the account pays while the activity runs, in fen as its target is: the
// sample's asks for 6 yuan, which the chest of five elixirs costs.
TEST_F(DailyTasks, ARechargeTaskCountsTheMoneyPaidInFen) {
    constexpr int kRechargeTask = 107, kElixirs = 1001, kPrice = 600;
    const Json::Value before = taskOf(list()["actList"][0], kRechargeTask);
    EXPECT_EQ(before["condition"][0]["num"].asInt(), kPrice);
    EXPECT_EQ(before["taskProgress"][0]["num"].asInt(), 0);
    EXPECT_EQ(before["userStatus"].asInt(), 0);

    RechargeView* shop = RechargeView::getInstance();
    shop->show(true);
    play("wait 20");
    shop->startPay(*qvData->gamePay->getGoodCharge()->getGoodItemById(kElixirs), kPrice, 0, "");
    play("wait 20");
    // The order's number is read after the frames that follow startPay. The payment result below
    // names the order by it, so the test stops if there is none.
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    ASSERT_FALSE(payId.empty());
    // The channel may tell of the payment twice: it counts once.
    for (int i = 0; i < 2; ++i)
        Chess::getInstance()->getStatConfig()->onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    shop->close();
    // The paid order sends the game's own list of the tasks first, which a list asked for meanwhile would wait on.
    play("wait 60");

    const Json::Value after = taskOf(list()["actList"][0], kRechargeTask);
    // 600, not 1200: the second report of the same order added nothing. The target is 600 too, so
    // the task becomes claimable at once.
    EXPECT_EQ(after["taskProgress"][0]["num"].asInt(), kPrice);
    EXPECT_EQ(after["userStatus"].asInt(), 1);
    const int herbs = history->getgoodnum(kHealingHerb);
    Json::Value scores;
    tasks.getTaskRewardFromServer(kDaily, kRechargeTask, [&](Json::Value& given) { scores = given; });
    play("wait 20");
    EXPECT_TRUE(scores.isArray());
    EXPECT_EQ(history->getgoodnum(kHealingHerb), herbs + 10) << "two packs of five herbs";
}

// A task of type 9 counts the pieces bought in the mall since the activity began, as the service's own records have
// them: a purchase made before it began and one that the service refuses count for nothing.
TEST_F(DailyTasks, AMallTaskCountsThePiecesBoughtInTheMallSinceItBegan) {
    constexpr int kMallTask = 106, kHerbs = 21;
    // The mall is fetched anew for each purchase, because each one ends by removing it. The ASSERT
    // lines leave this lambda alone, not the test, and need it to return nothing.
    const auto buy = [this](int count) {
        auto* mall = dynamic_cast<ShoppingMallImpl*>(ShoppingMall::getInstance());
        ASSERT_NE(mall, nullptr);
        play("wait 20");
        const GoldMall* herbs = nullptr;
        for (const GoldMall& row : qvData->dicGoldMall.rows())
            if (row.gold_id == kHerbs) herbs = &row;
        ASSERT_NE(herbs, nullptr);
        mall->goldCommonUI.buyCommonMallItem(herbs, kHerbs, count);
        play("wait 30");
        mall->remove();
    };
    // Asks for a new list each time and gives the pieces counted together with the task's status.
    const auto progress = [this] {
        const Json::Value task = taskOf(list()["actList"][0], kMallTask);
        return std::pair(task["taskProgress"][0]["num"].asInt(), task["userStatus"].asInt());
    };
    service().withStore([](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = 500; });
    // Must come before the first progress(), which asks for the list. Bought later it would count
    // as the last purchase does, and the end would read 3 instead of 2.
    buy(1);
    EXPECT_EQ(progress(), std::pair(0, 0)) << "bought before the activity began";
    buy(99);
    EXPECT_EQ(progress(), std::pair(0, 0)) << "more than the gold pays for";
    const int herbs = history->getgoodnum(kHealingHerb);
    buy(2);
    EXPECT_EQ(history->getgoodnum(kHealingHerb), herbs + 10) << "the purchase went through";
    // The count is of packs, not herbs: buying 2 brings ten herbs but moves the progress by 2.
    EXPECT_EQ(progress(), std::pair(2, 1));
}

TEST_F(DailyTasks, AGoldTaskIsBoughtAtTheServicesPriceAndItsGoodsArrive) {
    constexpr int kCrateTask = 104, kIronroot = 27;  // gold-mall goods 28
    list();
    const int gold = history->GetGold();
    const int roots = history->getgoodnum(kIronroot);
    Json::Value scores;
    tasks.yuanbaoBuyToServer(kDaily, kCrateTask, [&](Json::Value& given) { scores = given; });
    play("wait 20");
    ASSERT_TRUE(scores.isArray());
    EXPECT_EQ(history->GetGold(), gold - 30) << "the ledger of the reply carries the new balance";
    EXPECT_EQ(history->getgoodnum(kIronroot), roots + 1);

    bool failed = false;
    // Set just before the second purchase, which has to end here and not in its own callback. The
    // gold stays 30 below the start, not 60.
    tasks.onFailure = [&] { failed = true; };
    tasks.yuanbaoBuyToServer(kDaily, kCrateTask, [](Json::Value&) { ADD_FAILURE() << "bought twice"; });
    play("wait 20");
    EXPECT_TRUE(failed) << "a refusal ends the purchase for the asker too";
    EXPECT_EQ(history->GetGold(), gold - 30);
}

}  // namespace
