/*
 * Drives the activities screen against a service with prepared accounts and checks what the player
 * sees and receives. A test usually enters paid orders first, then opens the screen, taps tabs and
 * claim buttons, and lets the requests settle before it looks at widgets, at history or at the
 * lists of replies. Those lists are static members of ActivityViewImplement, and the view is
 * reached through one shared accessor, so the order of payment, opening, tapping and settling
 * matters throughout. Other tests call the parsing and icon functions directly, without opening
 * the screen.
 */
#include <gmock/gmock.h>

#include <json/value.h>

#include <nlohmann/json.hpp>

#include <tuple>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"
#include "ui/activities/screen/ActivityModel.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/activities/screen/RewardIcon.h"
#include "ui/common/AlertView.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/items/AccessoryController.h"

using testing::ElementsAre;

namespace {

// The sample's events, seen at noon UTC on 2 June 2025: "Beacon Days" sums June's recharges (tiers of 6, 30 and 98
// yuan), "Watch Fires" runs from Monday 2 June to Sunday 8 June in the services' time, and "Spring Thaw" has ended.
constexpr int64_t kNoon = 1'748'865'600, kDay = 86400;
constexpr int kBeaconDays = 1, kWatchFires = 1;
constexpr int kLanternToken = 100001, kHelmAvatar = 200001;
// Rows count from zero, while the ids in rewards and replies are one higher: the Elixir of row 21
// is good id 22.
constexpr int kHealingHerb = 20, kElixir = 21, kSpringWater = 22, kDawnbrand = 10;  // item rows

using View = ActivityViewImplement;
using activity_tabs::controller;
using activity_tabs::view;

// The base of the screen's tests: payments go straight into the service's store, and the helpers
// reach widgets by the names and tags that the screen gives them.
class ActivityScreen : public support::OnlineWorld {
protected:
    explicit ActivityScreen(int64_t startTime = kStartTime) : OnlineWorld("classic", startTime) {
        history->InitHistory();
    }

    /// A recharge of the test channel, paid at that moment.
    void pay(int fen, int64_t at = kNoon) {
        // The price is in fen, so 600 is six yuan. The key is numbered by the orders already there
        // (T0, then T1), which keeps a second payment from overwriting the first as long as no
        // order is removed.
        service.withStore([&](service::Store& store) {
            service::Json& orders = service::RowsForTests(store).accounts()[kToken]["orders"];
            orders["T" + std::to_string(orders.size())] = {{"price", fen}, {"paid", true}, {"paidAt", at}};
        });
    }

    /// As the start-up asks for them; then the screen opens from its button.
    void open() {
        // The lists of events must have arrived before the screen is shown, because its bar is
        // built from them; hence a settle on both sides of show.
        View::getUserPayActivityList();
        View::getUserDayPayActivityList();
        settle();
        controller().addParent(engine::Director::getInstance()->getRunningScene());
        controller().show(true);
        settle();
    }

    // Positions count from 1 as a player would: tab(1) is the notice, tab(2) the first event of
    // the bar.
    static widgets::Widget* tab(int position) { return view().tabListView->getItem(position - 1); }
    static void tapTab(int position) { widgets::require<widgets::Button>(tab(position), "tab_button")->click(); }
    // Finds the tab by its kind, for tabs whose position depends on how many events are running. A
    // missing tab is recorded as a failure, but the test goes on.
    static void tapKind(View::TabKind kind) {
        if (widgets::Button* button = activity_tabs::tabButton(kind)) return button->click();
        ADD_FAILURE() << "no tab of kind " << static_cast<int>(kind);
    }
    // The button's tag holds the tab's kind, so the fixed tabs, such as the notice, are left out
    // and only the names of the two kinds of recharge event remain, in bar order.
    std::vector<std::string> activityTabs() {
        std::vector<std::string> names;
        for (widgets::Widget* item : view().tabListView->getItems()) {
            const int kind = widgets::require<widgets::Widget>(item, "tab_button")->getTag();
            if (kind == static_cast<int>(View::TabKind::PayActivity) ||
                kind == static_cast<int>(View::TabKind::DayPayActivity))
                names.push_back(widgets::require<widgets::Text>(item, "tab_name")->getString());
        }
        return names;
    }
    // Looks the button up anew at each call, so that a test does not hold on to a button of a list
    // that was filled again in between.
    static widgets::Button* claimButton(widgets::ListView* list, int row) {
        return list->getItem(row)->getChild<widgets::Button>("Button_13");
    }
    int items(int row) { return history->getgoodnum(row); }

    // Special items are counted in a table of their own, apart from the goods in history. An id
    // without a row there counts as 0.
    static int special(int id) {
        const int* count = qvData->specialItemCounts.row(id);
        return count ? *count : 0;
    }
};

TEST_F(ActivityScreen, TheBarShowsAnActivityOnlyWithinItsWindow) {
    struct Case {
        int64_t at;
        std::vector<std::string> tabs;
    };
    // Noon UTC of Sunday 1 June is 20:00 there, before the week; that of Sunday 8 June is its last evening.
    for (const Case& seen :
         {Case{kNoon - kDay, {"Beacon Days"}}, Case{kNoon, {"Beacon Days", "Watch Fires"}},
          Case{kNoon + kDay, {"Beacon Days", "Watch Fires"}}, Case{kNoon + 6 * kDay, {"Beacon Days", "Watch Fires"}},
          Case{kNoon + 7 * kDay, {"Beacon Days"}}}) {
        // The clock is moved before the screen opens, since the bar is built then. The last case
        // is noon UTC of Monday 9 June, just after the week, while June's event still runs.
        engine::Clock::drive(seen.at);
        open();
        EXPECT_EQ(activityTabs(), seen.tabs) << seen.at;
        // The view keeps one index for each event tab; an entry left over from the previous round
        // would make the count too high.
        EXPECT_EQ(view().tabActivityIndexes.size(), seen.tabs.size());
        controller().show(false);
        settle();
    }
}

TEST_F(ActivityScreen, ANoticeTabOpensTheScreenAndBackClosesIt) {
    open();
    EXPECT_TRUE(view().isVisible());
    EXPECT_TRUE(view().maskLayer->isTouchEnabled());
    EXPECT_TRUE(view().noticeNode->isVisible());
    EXPECT_FALSE(view().topUpNode->isVisible());
    // The notice, the two events, the lucky wheel, the group buy, the discount shop, the spend rebate of the sample's
    // VIP levels and the achievements.
    EXPECT_EQ(view().tabListView->numChildren(), 8);
    engine::Node* scene = view().getParent();
    // A second addParent with another node must not move the view.
    controller().addParent(engine::Node::create());
    EXPECT_EQ(view().getParent(), scene) << "the screen stays where it was put first";
    EXPECT_EQ(view().getLocalZOrder(), 60);

    // Closing takes time: the mask has to let touches through once the requests have settled,
    // while the view is only expected to be hidden after twenty more steps.
    EXPECT_TRUE(controller().popView());
    settle();
    EXPECT_FALSE(view().maskLayer->isTouchEnabled());
    runtime.step(20);
    EXPECT_FALSE(view().isVisible());
    EXPECT_FALSE(controller().popView()) << "a hidden screen leaves the key to the next";
    // The bar is emptied on closing and filled again by the next show.
    EXPECT_EQ(view().tabListView->numChildren(), 0);
}

TEST_F(ActivityScreen, AGameThatEndsTakesItsScreenAlongAndTheNextOpensANewOne) {
    open();
    // Replacing the scene ends the view that hung in it. The next call of view() has to give a
    // fresh one, without parent and hidden, rather than a pointer to the old.
    engine::Director::getInstance()->replaceScene(engine::create<engine::Scene>());
    runtime.step(2);
    EXPECT_EQ(view().getParent(), nullptr) << "the game's scene is gone";
    EXPECT_FALSE(view().isVisible()) << "a new view";
    open();
    EXPECT_EQ(view().getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_TRUE(view().noticeNode->isVisible());
}

TEST_F(ActivityScreen, ASixYuanRechargeReachesTheFirstTierWhichIsClaimedOnce) {
    pay(600);
    open();
    EXPECT_TRUE(widgets::require<widgets::Widget>(tab(2), "red")->isVisible());
    EXPECT_TRUE(widgets::require<widgets::Widget>(tab(3), "red")->isVisible()) << "and six yuan on the day's event";
    tapTab(2);
    settle();
    ASSERT_TRUE(view().topUpNode->isVisible());
    EXPECT_EQ(view().payActivityId, kBeaconDays);
    EXPECT_EQ(view().sumMoneyText->getString(), "6");
    ASSERT_EQ(view().topUpListView->numChildren(), 3);
    // Six yuan reach the tier of 6 but not that of 30, so only the first button can be pressed.
    EXPECT_TRUE(claimButton(view().topUpListView, 0)->isEnabled());
    EXPECT_FALSE(claimButton(view().topUpListView, 1)->isEnabled());

    const int elixirs = items(kElixir);
    claimButton(view().topUpListView, 0)->click();
    // The claim is one request and the receipt of its mall goods another, so two rounds are
    // allowed for both answers.
    settle();
    settle();
    EXPECT_FALSE(claimButton(view().topUpListView, 0)->isTouchEnabled());
    EXPECT_EQ(claimButton(view().topUpListView, 0)->getPicture().name(), "btn_ty_PList/btn_ylq.png");
    // Tokens and avatars are booked as special items from zero, while the Elixirs are compared
    // with the count taken before the claim.
    EXPECT_EQ(special(kLanternToken), 5);
    EXPECT_EQ(special(kHelmAvatar), 1);
    EXPECT_EQ(items(kElixir), elixirs + 2) << "the mall's goods come with their receipt";
    EXPECT_EQ(js::getInt(js::at(View::userRewardList, 0), "status"), 1);

    // The service refuses a second claim, and nothing more is given.
    view().claimSumMoney = 600;
    // The claimed button takes no more touches, so the request is sent past it. claimSumMoney
    // names the tier in fen, 600 for six yuan, and must be set before the call.
    view().updateUserPayActivityGifts(0, 0);
    settle();
    settle();
    EXPECT_EQ(special(kLanternToken), 5);
    EXPECT_EQ(items(kElixir), elixirs + 2);

    // Nor is a tier that was not reached.
    view().claimSumMoney = 3000;
    // The tier of 30 yuan is 3000 fen, against 600 paid. The refusal has to come from the service,
    // as the disabled button is passed by.
    view().updateUserPayActivityGifts(1, 1);
    settle();
    settle();
    EXPECT_EQ(special(kLanternToken), 5);

    // Opened again, the tier shows claimed and the tab has no badge.
    controller().show(false);
    settle();
    // The text is blanked so that the "6" below can only come from a new answer, not from the
    // earlier visit.
    view().sumMoneyText->setText("");
    controller().show(true);
    settle();
    EXPECT_EQ(view().sumMoneyText->getString(), "6") << "the first activity of the last bar is asked for its sum";
    EXPECT_FALSE(widgets::require<widgets::Widget>(tab(2), "red")->isVisible());
    tapTab(2);
    EXPECT_EQ(claimButton(view().topUpListView, 0)->getPicture().name(), "btn_ty_PList/btn_ylq.png");
}

TEST_F(ActivityScreen, TheSeventhRewardOfATierIsGivenWithTheOthers) {
    pay(9800);
    open();
    tapTab(2);
    settle();
    const int herbs = items(kHealingHerb);
    // 9800 fen are 98 yuan, which reach the third tier, row 2. The two lower tiers stay unclaimed,
    // so the fifty tokens counted below are this tier's alone.
    claimButton(view().topUpListView, 2)->click();
    settle();
    settle();
    EXPECT_EQ(special(kLanternToken), 50);
    EXPECT_EQ(items(kHealingHerb), herbs + 25);
    EXPECT_EQ(items(kDawnbrand), 1);
}

TEST_F(ActivityScreen, TheDayGiftsFollowWhatWasPaidThatDay) {
    pay(600);
    pay(1200, kNoon - kDay);  // before the day's event
    open();
    EXPECT_TRUE(widgets::require<widgets::Widget>(tab(3), "red")->isVisible());
    tapTab(3);
    settle();
    ASSERT_TRUE(view().dayPayTopUpNode->isVisible());
    // Yesterday's twelve yuan are left out: counted in, they would make the sum 18 and the days 2.
    EXPECT_EQ(view().dayPaySumText->getString(), "6");
    EXPECT_EQ(view().dayPayDaysText->getString(), "1");
    ASSERT_EQ(view().dayPayListView->numChildren(), 2);
    ASSERT_EQ(view().dayNumListView->numChildren(), 1);
    // Thirty yuan are not reached: the gift offers a recharge instead.
    widgets::Widget* unreached = view().dayPayListView->getItem(1);
    // Here an unreached gift swaps its claim button for another one, whereas a tier of the summed
    // recharge keeps Button_13 and disables it.
    EXPECT_FALSE(unreached->getChild<widgets::Widget>("Button_13")->isVisible());
    EXPECT_TRUE(unreached->getChild<widgets::Widget>("Button_14")->isVisible());
    EXPECT_EQ(widgets::require<widgets::ListView>(unreached, "ListView_1")->numChildren(), 2);

    const int elixirs = items(kElixir), water = items(kSpringWater);
    // Both claims are sent before either is answered, one from the day's gifts and one from the
    // gifts for the number of days, so neither answer may disturb the other.
    claimButton(view().dayPayListView, 0)->click();
    claimButton(view().dayNumListView, 0)->click();
    settle();
    settle();
    EXPECT_EQ(items(kElixir), elixirs + 1);
    EXPECT_EQ(special(kLanternToken), 3);
    // Goods that appear in two reward rows add up, 2 x 3 = 6; the second row does not replace the
    // first.
    EXPECT_EQ(items(kSpringWater), water + 6) << "two rows of three";
    EXPECT_EQ(js::getInt(js::at(View::userDayNumRewardList, 0), "status"), 1);
}

// A new player on a Tuesday, 29 December 2026: the service moves the sample's week to the one of that Monday, and the
// daily recharge, a week long, runs on its second day, up to the Sunday of the next year.
class ActivityScreenToday : public ActivityScreen {
protected:
    // Noon UTC, which is 20:00 of the same Tuesday in the services' time.
    static constexpr int64_t kTuesday29December2026 = 1'798'545'600;
    ActivityScreenToday() : ActivityScreen(kTuesday29December2026) {}
};

TEST_F(ActivityScreenToday, TheDailyRechargeRunsOnEveryDayOfTheMovedWeek) {
    pay(600, kTuesday29December2026);
    open();
    EXPECT_EQ(activityTabs(), (std::vector<std::string>{"Beacon Days", "Watch Fires"}));
    tapTab(3);
    settle();
    ASSERT_TRUE(view().dayPayTopUpNode->isVisible());
    // The window crosses the year's end: by month and day alone, 01-03 would lie before 12-28 and
    // the event would seem to be over.
    EXPECT_EQ(view().dayPayTimeText->getString(), "12-28 00:00 - 01-03 23:59");
    EXPECT_EQ(view().dayPaySumText->getString(), "6");
    EXPECT_EQ(view().dayPayDaysText->getString(), "1");
    EXPECT_TRUE(claimButton(view().dayPayListView, 0)->isVisible()) << "the day's six-yuan gift waits";
}

TEST_F(ActivityScreen, AClaimWithoutALedgerKeepsTheGoldThatTheLedgerHolds) {
    // The account is dereferenced below, so the test stops here if there is none.
    ASSERT_TRUE(qvData->accountBuy);
    Json::Value ledger;
    ledger["gold_num"] = 300;
    qvData->accountBuy->ParseJson(ledger, true);
    Json::Value reply;
    reply["code"] = 1;
    recharge_activity::takeLedger(reply);
    // A reply without "saveinfo" has to leave the 300 alone instead of reading the missing amount
    // as 0.
    EXPECT_EQ(qvData->accountBuy->GetGoldNum(), 300);
    reply["saveinfo"]["gold_num"] = 120;
    recharge_activity::takeLedger(reply);
    // The ledger in a reply replaces the amount: 120, not 300 + 120.
    EXPECT_EQ(qvData->accountBuy->GetGoldNum(), 120);
}

TEST_F(ActivityScreen, RewardIdsPickTheirPictureByRange) {
    const int mallRows = qvData->dicGoldMall.size();
    EXPECT_EQ(rewardIcon(22).picture, "Items/" + std::to_string(qvData->dicItem[kElixir].image_id) + ".png");
    // The size of the mall table stands for "not found". A position therefore has to be compared
    // with the size before it is used as an index.
    EXPECT_EQ(rewardIcon(99999).goldMallPosition, mallRows) << "no row of the mall";
    EXPECT_EQ(rewardIcon(99999).picture, "");
    // An id that is no mall reward gets position 0, which is also a valid row, so ask isMallReward
    // before trusting the position.
    EXPECT_EQ(rewardIcon(kLanternToken).goldMallPosition, 0);
    EXPECT_EQ(rewardIcon(250000).picture, "");
    // The mall's ids are not one run below a limit: 100001 is outside, 200000 inside and 220000
    // outside again.
    EXPECT_FALSE(isMallReward(kLanternToken));
    EXPECT_TRUE(isMallReward(GoldId::kGold));
    EXPECT_TRUE(isMallReward(200000));
    EXPECT_FALSE(isMallReward(220000));
}

TEST_F(ActivityScreen, AnAvatarIconShowsItsTipAndAnIconOfNoGoodsShowsNothing) {
    // The tip takes its name and text from this record, found by the avatar id that the tier names
    // as its reward.
    Json::Value avatar;
    avatar["avatar_id"] = kHelmAvatar;
    avatar["img_id"] = 1;
    avatar["name"] = "Helm";
    avatar["info"] = "The company's first badge.";
    qvData->replies->gameHeadList.append(avatar);
    // A tier of the avatar and of goods that no row of the mall carries.
    View::payActivityList = Json::arrayValue;
    // The lists are built by hand and the screen is not opened, so no answer from the service
    // replaces them. The tier belongs to the activity through the shared id 7.
    Json::Value activity;
    activity["payActivityID"] = 7;
    View::payActivityList.append(activity);
    Json::Value tier;
    tier["payActivityID"] = 7;
    tier[recharge_activity::rewardIdKey(1)] = kHelmAvatar;
    tier[recharge_activity::rewardIdKey(2)] = 99999;
    // A reward id of -1 marks an empty slot, whose picture is hidden. The slot after it is still
    // drawn.
    tier[recharge_activity::rewardIdKey(3)] = -1;
    tier[recharge_activity::rewardIdKey(4)] = 22;
    View::payActivityItemList = Json::arrayValue;
    View::payActivityItemList.append(tier);
    controller().addParent(engine::Director::getInstance()->getRunningScene());
    // The argument is the activity's position in the list, 0, not its id, 7.
    view().updateTopUpNode(0);
    widgets::Widget* row = view().topUpListView->getItem(0);
    EXPECT_FALSE(widgets::require<widgets::Widget>(row, "Image_3")->isVisible());

    // The icon without goods is clicked first, while no tip has been shown: afterwards a tip on
    // the view could also be the avatar's.
    widgets::require<widgets::Widget>(row, "Image_icon_2")->click();
    EXPECT_EQ(view().itemTipNode->getParent(), nullptr);
    widgets::require<widgets::Widget>(row, "Image_icon_1")->click();
    ASSERT_EQ(view().itemTipNode->getParent(), &view());
    EXPECT_EQ(widgets::require<widgets::Text>(view().itemTipNode, "Text_icon_name")->getString(), "Helm");
    EXPECT_EQ(widgets::require<widgets::Text>(view().itemTipNode, "Text_icon_name_0")->getString(),
              "The company's first badge.");

    // The avatar's tip is taken away before the mall icon is tried, which opens another window,
    // the item's detail.
    view().itemTipNode->removeFromParent();
    widgets::require<widgets::Widget>(row, "Image_icon_4")->click();
    EXPECT_TRUE(AccessoryController::getInstance()->isShown()) << "an Elixir of the mall opens its item's detail";
}

TEST_F(ActivityScreen, TheModelReadsTheShareAndSignInEntriesOrKeepsWhatItHad) {
    ActivityModel model;
    ASSERT_TRUE(model.reloadConfig(nlohmann::json::parse(R"({"results": [
        {"type": 1, "id": "s", "desc": "d", "title": "t", "wx_desc": "a", "wx_img": "b", "wx_title": "c", "wx_url": "u",
         "total_thumbs": 4, "time": 9, "bouns": [{"good_id": 3, "good_num": 1, "lingqu": true, "need_thumbs": 2,
         "can_lingqu": false}, {"good_id": 0, "good_num": 5, "lingqu": false, "need_thumbs": 5, "can_lingqu": true}]},
        {"type": 2},
        {"type": 4, "next_index": 1, "id": "a", "desc": "x", "bouns": [{"good_id": -1, "good_num": 1, "can_lingqu": true}]},
        {"type": 5, "next_index": 2, "id": "b", "desc": "y", "bouns": [{"good_id": 7, "good_num": 2, "can_lingqu": false}]}
    ]})")));
    EXPECT_EQ(model.getRewardTatalCount(), 2);
    EXPECT_EQ(model.getRewardCount(), 1);
    // The entries of types 4 and 5 each add their one reward to the same list, while the next
    // index and the id are those of the later entry.
    EXPECT_EQ(model.signList.size(), 2u);
    EXPECT_EQ(model.signNextIndex, 2);
    EXPECT_EQ(model.signId, "b");
    EXPECT_EQ(model.wxUrl, "u");

    // The index is a string where a number belongs. The model reports this by returning false, and
    // a half-read document must not show in its fields.
    EXPECT_FALSE(model.reloadConfig(nlohmann::json::parse(R"({"results": [{"type": 4, "next_index": "three"}]})")));
    EXPECT_EQ(model.signList.size(), 2u) << "a document that breaks off changes nothing";
    EXPECT_EQ(model.signNextIndex, 2);
}

// Each entry is announced; goods by goods id are granted, a piece once for each of its count; gold is only announced,
// and the ledger that holds it is asked for once.
TEST_F(ActivityScreen, ReceivedGoodsAreGrantedByGoodsIdAndGoldComesWithTheLedger) {
    // Messages of an earlier alert would upset the exact list compared below.
    AlertView::removeFromeRunningScene();
    const int money = history->GetMoney(), elixirs = items(kElixir);
    const size_t pieces = history->goods.size();
    const size_t downloads = service.received("/Download").size();
    // Seven entries make five messages: the unknown id 999 and the entry without a good id are
    // passed over. Id 23 is Spring Water of row 22, id 11 is Dawnbrand of row 10, and id 0 is
    // gold. The entry with a buy_id is announced with its buy_num of 1, not its good_num of 9.
    controller().gotGoods(nlohmann::json::parse(R"([
        {"good_id": 23, "good_num": 2}, {"buy_id": 1001, "buy_num": 1, "good_id": 22, "good_num": 9},
        {"good_id": 0, "good_num": 100}, {"good_id": 999, "good_num": 1}, {"good_num": 4},
        {"good_id": 11, "good_num": 2}, {"good_id": 0, "good_num": 5}])"));
    EXPECT_EQ(items(kSpringWater), 2);
    EXPECT_EQ(items(kElixir), elixirs) << "a purchase entry is only announced";
    EXPECT_EQ(history->GetMoney(), money);
    ASSERT_EQ(history->goods.size(), pieces + 2);
    // Each piece is an object of its own, so that a change to one Dawnbrand does not reach the
    // other.
    EXPECT_NE(history->goods[pieces].get(), history->goods[pieces + 1].get());
    for (size_t i = pieces; i < pieces + 2; ++i) {
        EXPECT_EQ(history->goods[i]->GetGoodID(), kDawnbrand);
        // A granted piece has the level of one newly made with -1.
        EXPECT_EQ(history->goods[i]->GetGoodLevel(), HistoryGood(kDawnbrand, -1).GetGoodLevel());
    }
    const std::string got = LL("huode");
    // ElementsAre compares count and order too: the messages follow the entries, and the two
    // amounts of gold are not summed.
    EXPECT_THAT(AlertView::getInstance()->messages(),
                ElementsAre(got + "Spring WaterX2", got + "ElixirX1", got + LL("yuanbao") + "X100", got + "DawnbrandX2",
                            got + LL("yuanbao") + "X5"));
    settle();
    EXPECT_EQ(service.received("/Download").size(), downloads + 1) << "one download for both gold entries";
}

// A request that the service fails with its own answer says so, once, whichever tab sent it: the claims of a tier, of
// the free ticket, of the group buy and of the VIP reward, and the reads of the summed recharge, the day's sum and the
// VIP level, as the house tells a refusal, in the service's own words, though it came with an HTTP error (every other
// answer to them is walked among the requests of the player's taps).
TEST_F(ActivityScreen, EachRequestThatTheServiceFailsSaysSo) {
    // The payment comes before opening so that the first tier's claim button is enabled; otherwise
    // its click would send nothing.
    pay(600);
    open();
    tapTab(2);
    settle();
    ASSERT_EQ(view().topUpListView->numChildren(), 3);
    // The fault covers every path and is set only after the screen has been filled, which needs
    // good answers.
    service.setFault("*", service::Service::Fault::ServerError);
    const std::string servicesWords = "failing on request";
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"summed recharge", [] { view().gerUserActSumMoney(); }},
        {"tier claim", [this] { claimButton(view().topUpListView, 0)->click(); }},
        {"day's sum", [] { view().gerUserDayPayActSumMoneyAndSumDay(); }},
        {"free ticket", [] { view().getdrawtick(); }},
        {"group-buy ticket", [] { view().getTickDay(); }},
        {"group-buy rebate", [] { view().getcashback(); }},
        {"VIP information", [] { view().getUserVipInfo(true); }},
        {"VIP reward", [] { view().getvipreward(); }},
        {"discount allowances", [] { view().updateDiscountShopNode(); }},
    };
    for (const auto& [name, send] : requests) {
        // The same word said again takes the place of the one still showing: each request is heard on its own.
        GlobalPrompt::withdrawAll();
        const int before = activity_tabs::labelsShowing(servicesWords);
        send();
        settle();
        settle();
        // Exactly one more label than before: none would mean a silent failure, two that the
        // failure was reported twice.
        EXPECT_EQ(activity_tabs::labelsShowing(servicesWords), before + 1) << name;
        EXPECT_EQ(activity_tabs::labelsShowing(LL("qingqiushibai")), 0) << name << ": a word for the service's words";
    }
    EXPECT_TRUE(view().getTicketButton->isEnabled()) << "the free ticket's claim may be tried again";
    service.setFault("*", service::Service::Fault::None);
}

TEST_F(ActivityScreen, AGiftCodeFromTheScreenGivesItsGoods) {
    const int elixirs = items(kElixir);
    // One answer accepts the code and the goods may need a further round, hence the two settles.
    controller().sendHttpGiftCode("LANTERN");
    settle();
    settle();
    EXPECT_EQ(items(kElixir), elixirs + 1);
}

}  // namespace

namespace {

// Opens the screen on the spend rebate for a player who has already paid. The helpers look only
// below userVipNode, so equal widget names on other tabs do not interfere.
class SpendRebate : public ActivityScreen {
protected:
    void SetUp() override {
        // The order is stored before the screen asks for the level, which follows from what was
        // paid; 4000 fen are 40 yuan.
        service.withStore([](service::Store& store) {
            // 40 yuan paid: the second level.
            store.order(kToken, "paid-40") = {{"price", 4000}, {"paid", true}};
        });
        open();
        tapKind(View::TabKind::SpendRebate);
        settle();
    }
    static std::string text(const char* name) {
        return widgets::require<widgets::Text>(view().userVipNode, name)->getString();
    }
    static widgets::Button* button(const char* name) {
        return widgets::require<widgets::Button>(view().userVipNode, name);
    }
};

TEST_F(SpendRebate, ShowsThePlayersLevelAndClaimsItsGiftOnce) {
    ASSERT_TRUE(view().userVipNode->isVisible());
    EXPECT_EQ(text("Text_2"), "2");
    EXPECT_EQ(text("curCost"), "40");
    EXPECT_EQ(text("finalCost"), "98") << "the costs follow the level above the player's";
    // What is missing to the next level: 98 - 40 = 58.
    EXPECT_EQ(text("Text_1_0"), "58");
    EXPECT_TRUE(button("Button_wlq")->isVisible());
    EXPECT_TRUE(button("Button_wlq")->isEnabled());

    button("Button_wlq")->click();
    settle();
    settle();
    EXPECT_FALSE(button("Button_wlq")->isEnabled()) << "claimed, the level's gift is no longer on the list";
    int owed = 0;
    service.withStore([&](service::Store& store) {
        // Read from the account itself; a missing table or entry counts as 0, so an unrecorded
        // rebate fails the check below instead of throwing.
        owed =
            service::RowsForTests(store).accounts()[kToken].value("owedGoods", service::Json::object()).value("22", 0);
    });
    EXPECT_EQ(owed, 1) << "the rebate waits in the mall";

    // The arrows change only the level on display. Level 1 has a gift of its own, which claiming
    // that of level 2 leaves open.
    button("preVip")->click();
    EXPECT_EQ(text("Text_2"), "1");
    EXPECT_TRUE(button("Button_wlq")->isEnabled());
    button("preVip")->click();
    EXPECT_EQ(text("Text_2"), "1");
    // From level 1 the three clicks give 2, then 3, and the last one stays at 3.
    for (int i = 0; i < 3; ++i) button("nextVip")->click();
    EXPECT_EQ(text("Text_2"), "3") << "no level beyond the table";
    // Level 3 needs 98 yuan: an unreached level shows Button_wdc, disabled, in place of the claim
    // button.
    EXPECT_FALSE(button("Button_wlq")->isVisible());
    EXPECT_TRUE(button("Button_wdc")->isVisible());
    EXPECT_FALSE(button("Button_wdc")->isEnabled());
}

}  // namespace
