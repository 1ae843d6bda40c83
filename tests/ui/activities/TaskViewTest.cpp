#include <gtest/gtest.h>

#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "net/data/TaskFile.h"
#include "platform/host/DesktopHost.h"
#include "platform/ui/Ui.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "support/WaitUntil.h"
#include "ui/activities/tasks/ActivityTaskViewImpl.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/ShoppingMall.h"

namespace {

constexpr const char* kToken = "task-viewer";
constexpr int kDailyTasks = 1;
constexpr int kHealingHerb = 20;  // gold-mall goods 21 gives five
constexpr int kPatience = 3000;
constexpr const char* kListPath = "/getuserdaytaskactivitylist";
/// The theme's pictures of money and of gold.
constexpr const char *kCoin = "theme/icons/coin.png", *kIngot = "theme/icons/ingot.png";

class TaskView : public support::RunningGame {
protected:
    TaskView() : RunningGame("modern") {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        modConst->OPEN_NEWTASKS = 1;
        logIn(kToken);
    }

    static ActivityTaskViewImpl& open() {
        auto* view = static_cast<ActivityTaskViewImpl*>(ActivityTaskView::getInstance(kDailyTasks));
        view->init();
        return *view;
    }

    static std::string text(ActivityTaskViewImpl& view, std::string_view path) {
        return ui::require<ui::Object>(view.component(), path)->getText();
    }

    /// Lists the activities once, which records them in the task file, where the game then counts the progress made.
    /// The replies come from the local service at their own pace, so this waits for them, not for a count of ticks.
    bool listTheActivities() {
        bool listed = false;
        listing_.emplace().getActivityDataFromServer(-1, [&listed](Json::Value&) { listed = true; });
        for (int tick = 0; tick < kPatience && !listed; ++tick) step();
        return listed;
    }

    /// A scene reached once the activity is in the task file makes the first task claimable.
    bool makeTheFirstTaskClaimable() {
        if (!listTheActivities()) return false;
        support::reachANewScene();
        play("wait 10");
        return true;
    }

    /// A part of a row of the task list.
    static ui::Object* ofTask(ActivityTaskViewImpl& view, int row, std::string_view part) {
        auto* tasks = ui::require<ui::List>(view.component(), "n17");
        return ui::require<ui::Object>(tasks->getChildAt<ui::Object>(row), part);
    }

private:
    std::optional<ActivityTaskData> listing_;
};

TEST_F(TaskView, ATaskDoneInTheGameIsClaimedByTapAndItsPointsAndGoodsShow) {
    ASSERT_TRUE(listTheActivities());
    qvData->saveTaskProgressByType(taskfile::kSceneReached, 3, 1, 0, false);

    // The view uploads that progress and asks for the list only once the upload is answered, so that the list counts
    // it: while the game stands still, the upload has gone out and the list has not.
    const size_t lists = service().received(kListPath).size();
    ActivityTaskViewImpl& view = open();
    support::waitUntil([&] { return !service().received("/updatetaskprogress").empty(); },
                       std::chrono::milliseconds(50));
    EXPECT_EQ(service().received(kListPath).size(), lists);
    play("wait-for n17/n10");
    ASSERT_TRUE(view.isOpen());
    EXPECT_TRUE(fguiOn);
    EXPECT_EQ(text(view, "n11"), "0");
    EXPECT_EQ(view.nowDay, 1);
    EXPECT_EQ(view.selectedDay, 1);
    EXPECT_EQ(view.selectedTab, 1);

    const int herbs = history->getgoodnum(kHealingHerb);
    // The claim's yes is told at once; the score total comes with the list read after it.
    play("tap n17/n10\nwait-for text \"Reward claimed! Task points +20\"\nwait-for node n11 text 20");
    EXPECT_EQ(view.requestBusy, 0);
    EXPECT_EQ(history->getgoodnum(kHealingHerb), herbs + 5);
    // The first tier is reached now, and claimed by its own button, once the toast of the task has gone.
    play("wait-for not text \"Reward claimed! Task points\"\ntap n15/n20\nwait-for text \"Reward claimed!\"");

    play("tap 1316 24\nwait 2");  // the close button; the bars of the rows share its name
    EXPECT_FALSE(fguiOn);
    EXPECT_EQ(static_cast<ActivityTaskViewImpl*>(ActivityTaskView::getInstance(kDailyTasks))->nowDay, 0)
        << "a closed view is never reused";
}

// A task bought with money shows its charge's price in whole yuan, as every price in money reads ("6 yuan"): the
// sample's chest of five elixirs costs 600 fen.
// A row that the pool gives back to a task whose goods the catalogue lacks shows no price, not the one it showed.
TEST_F(TaskView, ATaskBoughtWithMoneyShowsItsChargesPriceInWholeYuan) {
    ActivityTaskViewImpl& view = open();
    play("wait-for node n17/item_task[1] text \"Buy the chest of five elixirs\"");
    EXPECT_EQ(ofTask(view, 1, "n15")->getText(), "6 yuan");
    EXPECT_TRUE(ofTask(view, 1, "n18")->isVisible());
    // Money is drawn as the coin and gold as the ingot, as on the game's other prices; the jade is goods.
    EXPECT_EQ(ofTask(view, 1, "n18")->getPicture().name(), kCoin);

    const auto task = [](int type, int num, int cid) {
        Json::Value row;
        row["dayTaskType"] = type, row["dayTaskName"] = "A task", row["dayShowDay"] = 1;
        Json::Value condition;
        condition["num"] = num, condition["cid"] = cid;
        row["condition"].append(condition);
        return row;
    };
    struct Case {
        Json::Value shown;
        const char* price;
        const char *icon, *picture;
    };
    for (const Case& c : {Case{task(taskfile::kBoughtWithGold, 30, -1), "30", "n17", kIngot},
                          Case{task(taskfile::kBoughtWithMoney, 1, 1002), "12 yuan", "n18", kCoin},
                          Case{task(taskfile::kBoughtWithMoney, 1, 4242), "", "n18", kCoin}}) {
        // Three rows, so that whichever the pool gives back next showed the case before.
        view.updateTaskListByList({c.shown, c.shown, c.shown});
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(ofTask(view, row, "n15")->getText(), c.price) << c.shown.toStyledString();
            EXPECT_TRUE(ofTask(view, row, c.icon)->isVisible()) << c.shown.toStyledString();
            EXPECT_EQ(ofTask(view, row, c.icon)->getPicture().name(), c.picture) << c.shown.toStyledString();
        }
    }
}

// The service goes down as the channel takes the money for a task: its goods come once and the player hears that the
// payment waits. With the service back, the list, opened again, reports the payment first and shows the task done,
// not for sale a second time.
TEST_F(TaskView, ATaskPaidAsTheServiceGoesDownIsDoneOnceTheServiceIsBack) {
    ActivityTaskViewImpl& view = open();
    play("wait-for node n17/item_task[1] text \"Buy the chest of five elixirs\"\nwait 20");
    ASSERT_EQ(text(view, "n11"), "0");
    const auto channel = host::DesktopHost::onTestPayment;
    host::DesktopHost::onTestPayment = [&](const host::DesktopHost::TestPayment& payment) {
        service().stop();
        channel(payment);
    };
    play(R"(tap text Buy
            wait-for text "A test payment"
            wait 10
            tap Button_qd
            wait-for text "the service has not confirmed it yet"
            wait 30)");
    host::DesktopHost::onTestPayment = channel;
    view.close();
    play("wait 10");

    const std::string address = service().address();
    ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));
    open();
    play("wait-for node n17 text \"Buy the chest of five elixirs\"\nwait 20\nexpect node n11 text 10");
    service().withStore([](service::Store& store) {
        EXPECT_EQ(service::purchasesOf(service::RowsForTests(store).accounts()[kToken], 1001), 1);
    });
}

TEST_F(TaskView, WithoutTheListTheNextOpeningMakesAFreshView) {
    modConst->OPEN_NEWTASKS = 0;
    open().nowDay = -5;
    play("wait 10");
    EXPECT_FALSE(fguiOn);
    modConst->OPEN_NEWTASKS = 1;
    ActivityTaskViewImpl& second = open();
    EXPECT_EQ(second.nowDay, 0) << "a fresh view";
    play("wait 20");
    EXPECT_TRUE(second.isOpen());
}

// The go-to of a mall task opens the mall over the view, which stays until it is closed; the next opening is another.
TEST_F(TaskView, AMallTasksGoToOpensTheMallAndTheNextOpeningMakesAFreshView) {
    ActivityTaskViewImpl& first = open();
    play("wait-for node n17 text \"Buy goods in the mall\"\nwait 10\ntap n17/item_task[2]/n9\nwait-for btn_fanHui");
    EXPECT_NE(ShoppingMall::current(), nullptr);
    EXPECT_TRUE(first.isOpen());
    EXPECT_NE(&open(), &first);
}

// The go-to of a task of type 10 opens the newer mall view under the older menu, and the recharge shop under the
// package menu bar, with the mall switch on in both.
TEST_F(TaskView, AType10TasksGoToOpensTheMallViewOnlyUnderTheOlderMenu) {
    modConst->USE_NEW_SHOPPINGMALL = 1;
    struct Case {
        int oldUi;
        const char* opens;
        const char* notOpened;
    };
    for (const Case& c :
         {Case{1, "view_shop", "text \"Traveller's Pack\""}, Case{0, "text \"Traveller's Pack\"", "view_shop"}}) {
        SCOPED_TRACE(c.oldUi);
        modConst->OLD_UI = c.oldUi;
        open();
        play(
            "wait-for text Growth\nwait 10\ntap text Growth\n"
            "wait-for node n17/item_task[2] text \"Recharge 6 yuan\"\nwait 10\ntap n17/item_task[2]/n9\n"
            "wait-for " +
            std::string(c.opens) + "\nwait 20\nexpect not " + c.notOpened);
        play(c.oldUi ? "tap btn_close\nwait-for not view_shop" : "key back\nwait 30");
    }
}

/// A claim or a purchase that the service grants, then a request after it that meets another answer than the
/// service's: the list read again, or the progress that goes up before the claim's asker hears of it.
struct GrantedRoad {
    const char* name;
    const char* reach;  ///< from the opened view to where the tap goes
    const char* tap;
    const char* after;  ///< the request after the grant that meets the answer
    const char* toast;  ///< the words of the grant, and the points that follow them
    int points;
    int item, pieces;                     ///< the goods that the grant brings
    const char* list;                     ///< where its button is: the tasks, or the score tiers
    const char* task;                     ///< the task's name, or none for the first tier
    const char* button;                   ///< the button that offered the claim or the purchase
    const char *scoreKept, *scoreListed;  ///< the score shown after the grant, and once a list has come
    const char* again = "";               ///< from the view opened again to the row
};

constexpr const char* kTaskList = "/getuserdaytaskactivitylist";
constexpr const char* kProgress = "/updatetaskprogress";
constexpr const char* kToTheCrate =
    "wait-for n17\nwait 20\ntap text Growth\nwait-for text \"Buy the quartermaster's crate\"\ntap text Buy\n"
    "wait-for n22\nwait 10";

const GrantedRoad kGrantedRoads[] = {
    {"TaskClaim", "wait-for n17/n10\nwait 20", "tap n17/n10", kTaskList, "领取奖励成功！获得任务奖励积分：", 20,
     kHealingHerb, 5, "n17", "Reach a new scene of the story", "n10", "0", "20"},
    // The first tier is reached by the task's points; its goods are also a task's, so the progress goes up first.
    {"TierClaim",
     "wait-for n17/n10\nwait 20\ntap n17/n10\nwait-for text \"Reward claimed! Task points +20\"\n"
     "wait-for not text \"Reward claimed!\"",
     "tap n15/n20", kProgress, "领取奖励成功！", 0, 21, 1, "n15", nullptr, "n20", "20", "20"},
    {"GoldPurchase", kToTheCrate, "tap n22/n3", kTaskList, "购买成功！获得任务奖励积分：", 10, 27, 1, "n17",
     "Buy the quartermaster's crate", "n20", "0", "10", "tap text Growth\nwait 20"},
    // The payment's yes is its result; the channel's goods are what it brings, told by their name.
    {"MoneyPurchase", "wait-for node n17/item_task[1] text \"Buy the chest of five elixirs\"\nwait 20",
     "tap text Buy\nwait-for text \"A test payment\"\nwait 10\ntap Button_qd", kTaskList,
     "Bought: Elixir x5. It is in your bag.", 0, 21, 5, "n17", "Buy the chest of five elixirs", "n20", "0", "10"},
};

using support::Answer;
/// The answers after a grant that are no yes of the service's.
constexpr Answer kNoYes[] = {Answer::None,    Answer::TimeOut,   Answer::ErrorPage,          Answer::Portal,
                             Answer::Refusal, Answer::OtherJson, Answer::RefusalWithoutWords};

struct GrantedCase {
    GrantedRoad road;
    Answer answer;
};

void PrintTo(const GrantedCase& c, std::ostream* os) {
    *os << c.road.name << " met by " << support::nameOf(c.answer);
}

class GrantedWhateverFollows : public TaskView, public testing::WithParamInterface<GrantedCase> {
protected:
    /// The road's button, in its row: the task's of that name, or the first tier's.
    static ui::Object* buttonOf(ActivityTaskViewImpl& view, const GrantedRoad& road) {
        auto* list = ui::require<ui::List>(view.component(), road.list);
        for (int i = 0; i < list->getNumItems(); ++i) {
            ui::Object* row = list->getItem(i);
            if (!road.task || ui::require<ui::Object>(row, "n1")->getText() == road.task)
                return ui::require<ui::Object>(row, road.button);
        }
        return nullptr;
    }
};

// The yes of a claim or a purchase is the service's word that the task or the tier is had: the player hears of it
// and of what met the request after it, the goods come once, and the row offers it no more, whatever that request
// met; the score shown stays as it was until a list comes. Once the service answers, the next opening shows what it
// holds.
TEST_P(GrantedWhateverFollows, TheRowShowsTheGrantAndTheNextOpeningTheServicesRecords) {
    const GrantedRoad& road = GetParam().road;
    const Answer answer = GetParam().answer;
    ASSERT_TRUE(makeTheFirstTaskClaimable());

    ActivityTaskViewImpl* view = &open();
    play(road.reach);
    const int held = history->getgoodnum(road.item);
    ASSERT_TRUE(buttonOf(*view, road) && buttonOf(*view, road)->isVisible()) << "offered before the tap";
    support::answerWith(service(), road.after, answer);
    std::vector<std::string> told;
    {
        const support::Told heard(support::Told::Looking::EveryTick);
        play(std::string(road.tap) + "\nwait 240");
        told = heard.words();
    }
    ASSERT_FALSE(service().received(road.after).empty()) << "the request after the grant, sent";

    const std::string granted = LL(road.toast) + (road.points ? std::to_string(road.points) : "");
    EXPECT_EQ(std::ranges::count(told, granted), 1) << "the grant, told once, among " << testing::PrintToString(told);
    const std::vector<std::string> network = support::networkWords();
    const auto ofTheNetwork = [&network](const std::string& words) { return std::ranges::count(network, words) > 0; };
    if (support::refusedByTheService(answer)) {
        const std::string refused = support::refusalWordsOf(answer).value_or(LL("qingqiushibai"));
        EXPECT_GE(std::ranges::count(told, refused), 1) << "the service's words: " << refused;
        EXPECT_EQ(std::ranges::count_if(told, ofTheNetwork), 0) << "the network's words for the service's refusal";
    } else {
        EXPECT_GE(std::ranges::count_if(told, ofTheNetwork), 1) << "the network's words";
    }
    EXPECT_EQ(history->getgoodnum(road.item), held + road.pieces) << "the goods of the grant";
    ASSERT_NE(buttonOf(*view, road), nullptr);
    EXPECT_FALSE(buttonOf(*view, road)->isVisible()) << "the grant, offered again";
    EXPECT_EQ(text(*view, "n11"), road.scoreKept);
    EXPECT_EQ(view->requestBusy, 0) << "the rows take taps again";

    support::answerNormally(service(), road.after);
    view->close();
    play("wait 10");
    view = &open();
    play(std::string("wait-for ") + road.list + "\nwait 30");
    play(road.again);
    ASSERT_NE(buttonOf(*view, road), nullptr);
    EXPECT_FALSE(buttonOf(*view, road)->isVisible()) << "offered again by the service's list";
    EXPECT_EQ(text(*view, "n11"), road.scoreListed);
    EXPECT_EQ(history->getgoodnum(road.item), held + road.pieces) << "the goods, once";
}

// A claim whose reply the service asks to drop tells nothing and grants nothing, and the rows take taps again; the
// next tap claims.
TEST_F(TaskView, AClaimWhoseReplyTheServiceDropsLetsTheRowsTakeTapsAgain) {
    ASSERT_TRUE(makeTheFirstTaskClaimable());

    ActivityTaskViewImpl* view = &open();
    play("wait-for n17/n10\nwait 20");
    const int held = history->getgoodnum(kHealingHerb);
    service().setHandler("/updateuserdaytasklistreward", [](service::Call&) {
        return service::Reply(nlohmann::json{{"status", 6}});
    });
    play("tap n17/n10\nwait 120");
    EXPECT_EQ(view->requestBusy, 0) << "the rows take taps again";
    EXPECT_EQ(history->getgoodnum(kHealingHerb), held) << "nothing granted";

    service().setHandler("/updateuserdaytasklistreward", {});
    play("tap n17/n10\nwait-for text \"Reward claimed! Task points +20\"\nwait 30");
    EXPECT_EQ(history->getgoodnum(kHealingHerb), held + 5) << "the next tap claims";
}

std::vector<GrantedCase> grantedCases() {
    std::vector<GrantedCase> cases;
    for (const GrantedRoad& road : kGrantedRoads)
        for (const Answer answer : kNoYes) cases.push_back({road, answer});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, GrantedWhateverFollows, testing::ValuesIn(grantedCases()),
                         [](const testing::TestParamInfo<GrantedCase>& info) {
                             return std::string(info.param.road.name) + "_" + support::nameOf(info.param.answer);
                         });

TEST(TaskDays, DaysTurnAtMidnightInChinaAndClaimedTasksComeLast) {
    EXPECT_EQ(ActivityTaskViewImpl::calcNowDay(0, 57'599), 1);
    EXPECT_EQ(ActivityTaskViewImpl::calcNowDay(0, 57'600), 2);

    Json::Value tasks(Json::arrayValue);
    const auto add = [&](int id, int day, int tab, int status) {
        Json::Value& task = tasks.append(Json::Value());
        task["dayTaskID"] = id, task["dayShowDay"] = day, task["tipID"] = tab, task["userStatus"] = status;
    };
    add(1, 1, 1, 2), add(2, 1, 1, 0), add(3, 1, 2, 0), add(4, 1, 1, 1), add(5, 2, 1, 0);
    std::vector<int> order;
    for (const Json::Value& task : ActivityTaskViewImpl::classifyListByDayAndTab(tasks, 1, 1))
        order.push_back(task["dayTaskID"].asInt());
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1}));
    EXPECT_TRUE(ActivityTaskViewImpl::calcDayIsInTask(2, tasks));
    EXPECT_FALSE(ActivityTaskViewImpl::calcDayIsInTask(3, tasks));

    Json::Value tabs(Json::arrayValue);
    for (int index : {1, 3, 2}) tabs.append(Json::Value())["tipIndex"] = index;
    EXPECT_EQ(ActivityTaskViewImpl::sortTabListByIndex(tabs).size(), 2u);
}

}  // namespace
