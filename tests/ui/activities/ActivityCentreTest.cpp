#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <json/value.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <tuple>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/ShopRecords.h"
#include "endurance/DosedGame.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/OwedReceipts.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/SelectPayController.h"
#include "platform/engine/Director.h"
#include "platform/engine/scene/Node.h"
#include "platform/host/DesktopHost.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "play/Nodes.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "support/SecondDevice.h"
#include "support/StandInAnswers.h"
#include "ui/activities/ActivityKesuData.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/centre/LuckyDrawRequests.h"
#include "ui/activities/community/CommunityRules.h"
#include "ui/activities/welfare/ActivityWelfareModel.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace {

Json::Value json(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(js::parse(text, value)) << text;
    return value;
}

/// The centre of the newest menu opened without a network, on a wide screen or a 4:3 one.
class CentreOffline : public support::RunningGame, public testing::WithParamInterface<engine::Size> {
protected:
    CentreOffline()
        : RunningGame(Setup{.variant = "newest",
                            .width = static_cast<int>(GetParam().width),
                            .height = static_cast<int>(GetParam().height),
                            .noService = true}) {}

    /// The boxes, in the scene's space, of the toasts that show now, from their unfolding to the end of their rise.
    static std::vector<engine::Rect> toasts() {
        std::vector<engine::Rect> boxes;
        for (const engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (dynamic_cast<const GlobalPrompt*>(child) && child->isVisible() && !child->getChildren().empty()) {
                const engine::Node& ground = *child->getChildren().front();
                boxes.push_back(ground.getNodeToWorldTransform().apply(engine::Rect({}, ground.getContentSize())));
            }
        return boxes;
    }
    /// The boxes of the centre's tabs that show: its pages' down the left, and the notices' titles.
    static std::vector<std::pair<std::string, engine::Rect>> tabs() {
        std::vector<std::pair<std::string, engine::Rect>> boxes;
        const auto add = [&boxes](const engine::Node& tab, const std::string& name) {
            boxes.emplace_back(name, tab.getNodeToWorldTransform().apply(engine::Rect({}, tab.getContentSize())));
        };
        for (const char* page : {"btn_gongGao", "btn_jijin", "btn_xinYunZhuanPan", "btn_leiJiChongZhi",
                                 "btn_lianXuChongZhi", "btn_xiaoFeiFanLi", "btn_sheQuHuoDong"})
            if (const engine::Node* tab = play::findNode(page)) add(*tab, page);
        if (const engine::Node* titles = play::findNode("view_huoDongUI/n10/n17"))
            for (const engine::Node* node : play::visibleNodes()) {
                const engine::Node* above = node->getParent();
                while (above && above != titles) above = above->getParent();
                if (above && dynamic_cast<const ui::Button*>(node))
                    add(*node, ui::require<ui::Text>(dynamic_cast<const ui::Object*>(node), "n6")->getText());
            }
        return boxes;
    }
};

// The word that the network is needed, said as the centre opens, stands clear of its tabs from its unfolding to the
// end of its rise, where on the wide screen it lay across the notices' second title.
TEST_P(CentreOffline, TheWordThatTheNetworkIsNeededLeavesTheTabsInSight) {
    const auto steps = [](const char* file) { return (support::sourceDir() / "tests/play/steps" / file).string(); };
    const std::string middle = fmt::format("{} {}", GetParam().width / 2, GetParam().height / 2);
    play(
        fmt::format("include {}\nuntil \"awaits choice\" if \"awaits talk\" tap {}\nchoose 1\n"
                    "until \"btn_zhuXianJuQing\" if \"awaits talk\" tap {}\nwait 30\n"
                    "until \"not text \\\"This needs the network\\\"\" wait 10\ntap btn_huoDong",
                    steps("new-game.play"), middle, middle));
    int shown = 0;
    for (int tick = 0; tick < 600 && (shown == 0 || !toasts().empty()); ++tick) {
        step();
        const std::vector<engine::Rect> words = toasts();
        if (words.empty()) continue;
        if (++shown == 20) shot("told");
        for (const auto& [name, box] : tabs())
            for (const engine::Rect& word : words)
                EXPECT_FALSE(word.intersectsRect(box)) << name << " at tick " << tick;
        if (HasFailure()) break;
    }
    EXPECT_GT(shown, 60) << "the word stood its time";
    for (const auto& [name, box] : tabs()) std::cout << "TAB " << name << "\n";
}

INSTANTIATE_TEST_SUITE_P(, CentreOffline, testing::Values(engine::Size(1350, 600), engine::Size(1024, 768)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

TEST(LuckyTurntable, TheCostOfADrawIsTheSpecialItemElseTicketsElseGoldAndTenDrawsMixThem) {
    struct Case {
        int otherPid, otherNum, drawNum, tickNum, drawCost;
        std::string once, ten;
    };
    const std::string T = LL("choujiangquanx"), G = LL("yuanbaox"), Z = LL("zhuanpanx");
    const Case cases[] = {
        {0, 0, 3, 1, 100, T + "1", T + "3" + G + "700"},
        {0, 0, 0, 1, 100, G + "100", G + "1000"},
        {0, 0, 25, 2, 50, T + "2", T + "20"},
        {0, 0, 7, 2, 50, T + "2", T + "3" + G + "350"},
        {5, 2, 0, 1, 100, Z + "2", Z + "20"},
        {0, 0, 0, 0, 0, T + "0", T + "0"},
    };
    for (const Case& c : cases) {
        LuckyTurntable wheel;
        wheel.otherPid = c.otherPid, wheel.otherNum = c.otherNum, wheel.drawNum = c.drawNum;
        wheel.tickNum = c.tickNum, wheel.drawCost = c.drawCost;
        EXPECT_EQ(wheel.getDrawRequirementString(false), c.once) << c.drawNum << " tickets";
        EXPECT_EQ(wheel.getDrawRequirementString(true), c.ten) << c.drawNum << " tickets";
    }
}

TEST(LuckyTurntable, EachSpinEndsOnItsPlaceWhereverTheWheelStood) {
    LuckyTurntable wheel;
    EXPECT_EQ(wheel.spinTo(3, 2), 19);
    EXPECT_EQ(wheel.spinRemainder, 5);
    EXPECT_EQ(wheel.spinTo(6, 3), 35);
    EXPECT_EQ(wheel.spinRemainder, 2);
    EXPECT_EQ((19 + 35) * LuckyTurntable::kDegreesPerPlace % 360, 270);
    for (int outside : {7, 9, -1}) {
        LuckyTurntable fresh;
        EXPECT_EQ(fresh.spinTo(outside, 2), 23);
        EXPECT_EQ(fresh.spinRemainder, 1);
    }
}

TEST(LuckyTurntable, TheDrawInformationKeepsWhatAnAnswerLeavesOutAndCountsTheExchangesLeft) {
    LuckyTurntable wheel;
    const Json::Value first = json(R"({"code":1,"saveInfo":{"gold_num":80},"drawNum":4,"otherPid":9,"otherNum":1,
        "exchangeItemList":[{"itemID":5001,"itemNum":3,"exchangeCost":10}],
        "userExchangeList":[{"itemID":5001,"itemNum":1},{"itemID":42,"itemNum":2}],
        "drawItemList":[{"itemID":21,"itemNum":1,"index":3},{"itemID":22,"itemNum":1,"index":1},
                        {"itemID":23,"itemNum":1,"index":2}]})");
    wheel.readDrawInfo(first);
    wheel.readDrawInfo(first);
    EXPECT_EQ(wheel.exchangeCounts, std::vector<int>{2}) << "a second answer rebuilds the counts";
    ASSERT_EQ(wheel.drawItems.size(), 3u);
    EXPECT_EQ(wheel.drawItems[0].itemID, 22);
    EXPECT_EQ(wheel.drawItems[2].itemID, 21);
    EXPECT_TRUE(wheel.hasGold);
    EXPECT_EQ(wheel.goldNum, 80);

    wheel.readDrawInfo(json(R"({"code":1,"drawNum":2,"exchangeItemList":[{"itemID":5001,"itemNum":3}]})"));
    EXPECT_FALSE(wheel.hasGold) << "an answer without the ledger says nothing of the gold";
    EXPECT_EQ(wheel.otherPid, 9);
    EXPECT_EQ(wheel.exchangeCounts, std::vector<int>{3});
    EXPECT_TRUE(wheel.exchanged(0, 3));
    EXPECT_EQ(wheel.exchangesLeft(0), 0);
    EXPECT_FALSE(wheel.exchanged(1, 1));
    EXPECT_EQ(wheel.exchangesLeft(1), -1);
}

TEST(CommunityRules, TiersAfterTheFirstOutOfReachAreBeyondWhateverTheirOwnState) {
    using community::TierState;
    const Json::Value tiers = json(R"([{"pgNum":10,"userStatus":1},{"pgNum":20},{"pgNum":30},
        {"pgNum":40,"userStatus":1},{"pgNum":5}])");
    EXPECT_EQ(community::tierStates(tiers, 25),
              (std::vector{TierState::Claimed, TierState::Claimable, TierState::NextTarget, TierState::Beyond,
                           TierState::Beyond}));
    EXPECT_EQ(community::tierStates(json(R"([{"pgNum":25}])"), 25), std::vector{TierState::Claimable});

    std::vector<float> sizes;
    for (int threshold : {9, 10, 99, 100, 999, 1000}) sizes.push_back(community::thresholdFontSize(threshold));
    EXPECT_EQ(sizes, (std::vector<float>{54, 44, 44, 34, 34, 24}));

    const Json::Value activities = json(R"([
        {"kqShequActivityID":7,"pgNum":30,"userRewardList":[{"pgNum":10},{"pgNum":20}]},
        {"kqShequActivityID":3,"pgNum":99,"userRewardList":[{"pgNum":5,"userStatus":1}]},
        {"kqShequActivityID":4,"pgNum":5,"userRewardList":[{"pgNum":5}]}])");
    EXPECT_EQ(js::dump(community::claimableActivities(activities)), "[7,4]");
    EXPECT_EQ(js::dump(community::sortedBy(json(R"([{"actIndex":3,"n":1},{"actIndex":1,"n":2},{"actIndex":1,"n":3}])"),
                                           "actIndex")),
              R"([{"actIndex":1,"n":2},{"actIndex":1,"n":3},{"actIndex":3,"n":1}])");
    EXPECT_EQ(community::tierPicture(json(R"({"pgNumImg":"star.png"})")), "img/taskKqItem/star.png");
    EXPECT_EQ(community::tierPicture(json(R"({"pgNumImg":"../../save.dat"})")), "")
        << "a name may not leave its folder";
}

TEST(Welfare, FundsAndLoginDaysAreNumberedInTheOrderOfTheirNames) {
    AcFundData fund;
    fund.loadJsonData(json(R"({"key":1010,"str":"Fund","countdown":3600000.7,"goods":{
        "1":{"str":"a","goods":[{"gid":5,"num":2},{"gid":5,"num":3}]},"10":{"str":"b"},"2":{"str":"c"}}})"));
    EXPECT_EQ(fund.levelTexts, (std::map<int, std::string>{{1, "a"}, {2, "b"}, {3, "c"}}));
    EXPECT_EQ(fund.levelRewards[1], (std::map<int, int>{{5, 3}})) << "a repeated goods id keeps its last count";
    EXPECT_EQ(fund.countdown, 3600000);
    AcData activity;
    activity.loadJsonData(
        json(R"({"aid":3,"type":2,"startTime":true,"endTime":7,"myGoods":{"b":{"status":1},"a":{}}})"));
    EXPECT_EQ(activity.startTime, "true");
    EXPECT_EQ(activity.endTime, "");
    EXPECT_EQ(js::getInt(activity.myGoods[2], "status"), 1);
}

constexpr const char* kToken = "centre-runner";
constexpr int kHerbs = 21, kElixir = 22;
constexpr int kElixirFund = 1010;

class ActivityCentre : public endurance::DosedGame {
protected:
    explicit ActivityCentre(Setup chosen = {.variant = "modern"}) : DosedGame(std::move(chosen)) {}

    void SetUp() override {
        DosedGame::SetUp();
        startNewGame();
        modConst->OPEN_SHEQU_HUODONG = 1;
        logIn(kToken);
    }

    /// The wheel's page from its tab: each prize's count lies on its cell and leaves the middle of its picture in
    /// sight, where the band of the count lay across it.
    void expectTheWheelsPrizesInSight() {
        play("tap btn_xinYunZhuanPan\nwait-for text \"Wheel of the March\"\nwait 10");
        const std::pair<const char*, const char*> prizes[] = {{"n19", "n21"}, {"n22", "n24"}, {"n28", "n30"},
                                                              {"n34", "n36"}, {"n40", "n42"}, {"n37", "n39"},
                                                              {"n31", "n33"}, {"n25", "n27"}};
        for (const auto& [cell, count] : prizes) {
            const auto* prize = dynamic_cast<const ui::Object*>(play::findNode(std::string("n8/") + cell));
            const engine::Node* counted = play::findNode(std::string("n8/") + count);
            ASSERT_TRUE(prize && counted) << cell;
            const engine::Rect box = support::screenBoxOf(counted);
            support::expectWithin(box, support::screenBoxOf(prize), count);
            const engine::Rect picture = support::screenBoxOf(ui::require(prize, "load_tuPian"));
            EXPECT_FALSE(
                box.containsPoint({picture.minX() + picture.size.width / 2, picture.minY() + picture.size.height / 2}))
                << count << " covers its prize";
        }
    }

    static int held(int goldId) {
        const GoldMall* row = qvData->dicGoldMall.findIf([goldId](const GoldMall& r) { return r.gold_id == goldId; });
        return row ? history->getConsumeGoodNum(row->good_id) : -1;
    }
};

TEST_F(ActivityCentre, AClaimedTierGivesItsGoodsOnceAndTheServiceRefusesItAgain) {
    ActivityKesuData community;
    community.getActivityDataFromServer(1, {});
    play("wait 10");
    ASSERT_EQ(js::size(js::getArray(community.activityMessage, "actList")), 2);
    EXPECT_EQ(js::dump(community.checkTaskRedPoint()["redActList"]), "[7,3]");

    const int before = held(kHerbs);
    int answers = 0;
    community.getScoreRewardFromServer(7, 10, [&](Json::Value&) { ++answers; });
    play("wait 20");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(held(kHerbs), before + 3 * 5) << "three receipts of the five-herb goods";
    GlobalPrompt::withdrawAll();
    community.getScoreRewardFromServer(7, 10, [&](Json::Value&) { ++answers; });
    play("wait 20");
    EXPECT_EQ(activity_tabs::labelsShowing("This reward has been claimed already."), 1) << "the service's words";
    community.getScoreRewardFromServer(7, 40, [&](Json::Value&) { ++answers; });
    play("wait 20");
    EXPECT_EQ(activity_tabs::labelsShowing("Not enough points yet."), 1);
    EXPECT_EQ(answers, 1) << "claimed already, and out of reach";
    EXPECT_EQ(held(kHerbs), before + 15);
}

// Whatever else comes back to a claim, it grants nothing, runs no callback and tells the player why: the service's
// words where it gave some, the network's where nothing of the service came.
TEST_F(ActivityCentre, AClaimThatIsNotGrantedSaysWhy) {
    using support::Answer;
    const std::string network = LL("wangluocuowuqingchongshi");
    const std::pair<Answer, std::string> cases[] = {
        {Answer::Refusal, support::kRefusalWords},
        {Answer::OtherJson, network},
        {Answer::ErrorPage, network},
        {Answer::Portal, network},
        {Answer::Empty, network},
    };
    ActivityKesuData community;
    community.getActivityDataFromServer(1, {});
    play("wait 10");
    const int before = held(kHerbs);
    for (const auto& [answer, words] : cases) {
        SCOPED_TRACE(support::nameOf(answer));
        support::answerWith(service(), "/updateUserPGNumReward", answer);
        GlobalPrompt::withdrawAll();
        bool heard = false;
        community.getScoreRewardFromServer(7, 10, [&](Json::Value&) { heard = true; });
        play("wait 20");
        EXPECT_FALSE(heard);
        EXPECT_EQ(activity_tabs::labelsShowing(words), 1);
        support::answerNormally(service(), "/updateUserPGNumReward");
    }
    EXPECT_EQ(held(kHerbs), before);
}

TEST_F(ActivityCentre, TheServiceListsTheTiersByRisingThreshold) {
    ActivityKesuData community;
    community.getActivityDataFromServer(1, {});
    play("wait 10");
    const Json::Value& trials = js::at(js::getArray(community.activityMessage, "actList"), 0);
    ASSERT_EQ(js::getInt(trials, "kqShequActivityID"), 7);
    std::vector<int> thresholds;
    for (const Json::Value& tier : js::getArray(trials, "userRewardList"))
        thresholds.push_back(js::getInt(tier, "pgNum"));
    // The table lists 5 last: the centre's tab, which keeps the order given, would show it after 100 and locked.
    EXPECT_EQ(thresholds, (std::vector{5, 10, 20, 40, 100}));
}

TEST_F(ActivityCentre, AReceiptWithoutAnAnswerWaitsAndIsGrantedOnALaterOne) {
    service().withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["owedGoods"][std::to_string(kElixir)] = 2;
    });
    const GoldMall* elixir = qvData->dicGoldMall.findIf([](const GoldMall& r) { return r.gold_id == kElixir; });
    ASSERT_NE(elixir, nullptr);
    const int before = held(kElixir);
    service().setFault("/checkItem", service::Service::Fault::Garbage);
    owed_receipts::send(GoodsReceipt{.goods = elixir, .surplusNum = 2});
    play("wait 20");
    service().setFault("/checkItem", service::Service::Fault::None);
    EXPECT_EQ(held(kElixir), before);
    EXPECT_EQ(owed_receipts::waiting(), 1);
    owed_receipts::resend();
    play("wait 20");
    EXPECT_EQ(held(kElixir), before + 2);
    EXPECT_EQ(owed_receipts::waiting(), 0);
}

TEST_F(ActivityCentre, ADrawIsGrantedOnlyWhenTheServicePaysIt) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    ASSERT_EQ(centre->turntable.drawId, 1);
    EXPECT_EQ(centre->turntable.drawNum, 3);
    const int gold = history->GetGold();
    centre->userDraw10Times();
    play("wait 300");
    EXPECT_EQ(history->GetGold(), gold - 7 * 20 + 3 * 50)
        << "three tickets, and gold for the other seven; three prizes are 50 gold ingots";
    service().withStore([](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = 0; });
    const int refusedGold = history->GetGold();
    centre->userdraw();
    play("wait 60");
    EXPECT_EQ(history->GetGold(), refusedGold) << "a draw that cannot be paid changes nothing";
    EXPECT_FALSE(centre->isRequesting);
    centre->close();
    play("wait 2");
    EXPECT_EQ(ActivityTotalView::current(), nullptr);
}

// The centre's wheel shows each prize in the pieces that its pack of the gold mall brings: the cards of ten draws add
// up to what the bag and the gold gain, and the exchange names its pack of three charms.
TEST_F(ActivityCentre, TheWheelAndItsCardsShowThePiecesThatArrive) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    const auto piecesHeld = [] {
        int pieces = 0;
        for (int row = 0; row < qvData->dicItem.size(); ++row) pieces += history->getConsumeGoodNum(row);
        return pieces;
    };
    const int pieces = piecesHeld(), gold = history->GetGold();
    centre->userDraw10Times();
    play("wait 300");
    play("wait-for clickbtnten");
    int shown = 0;
    for (int cell = 8; cell < 18; ++cell) {
        const auto* count = dynamic_cast<const ui::Object*>(play::findNode(fmt::format("n{}/n4", cell)));
        ASSERT_NE(count, nullptr) << cell;
        shown += std::stoi(count->getText());
    }
    EXPECT_EQ(shown, piecesHeld() - pieces + history->GetGold() - gold + 7 * 20)
        << "seven draws paid in gold; every other piece shown arrived";
    play("tap clickbtnten\nwait 10");

    const GoldMall* charms = qvData->dicGoldMall.findIf([](const GoldMall& r) { return r.gold_id == 27; });
    ASSERT_NE(charms, nullptr);
    centre->updateLuckyTurntableExchangeConfirm(charms, 0);
    EXPECT_EQ(ui::require(centre->rootComponent, "n15/n15/text_shangPinMing")->getText(), "Storm Charm x3");
}

// The community's tiers show their goods' counts on the goods' pictures, where the counts ran out of them to the right.
TEST_F(ActivityCentre, TheCommunityTiersCountsLieOnTheirGoods) {
    ActivityTotalView::getInstance();
    play("wait 20\ntap btn_sheQuHuoDong\nwait-for node n11/n56 text \"Lantern Watch\"\nwait 10");
    play("tap n11/n17/n6[1]\nwait-for node n11/n56 text \"Ember Trials\"\nwait 10");
    int counted = 0;
    while (const engine::Node* count = play::findNode(fmt::format("n11/n50/n3[{}]", counted))) {
        support::expectWithin(support::screenBoxOf(count), support::screenBoxOf(ui::require(count->getParent(), "n1")),
                              fmt::format("the count of tier {}", counted));
        ++counted;
    }
    EXPECT_GE(counted, 3) << "the tiers of goods";
}

TEST_F(ActivityCentre, TheWheelsCountsLeaveTheirPrizesInSight) {
    ActivityTotalView::getInstance();
    play("wait 20");
    expectTheWheelsPrizesInSight();
}

TEST_F(ActivityCentre, TheExchangeConfirmationShowsThePictureOfTheGoodsThatItNames) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    ASSERT_GT(qvData->drawExchangeList.size(), 0);
    for (int i = 0; i < qvData->drawExchangeList.size(); ++i) {
        const int goldId = qvData->drawExchangeList[i].itemID;
        const GoldMall* mall =
            qvData->dicGoldMall.findIf([goldId](const GoldMall& row) { return row.gold_id == goldId; });
        ASSERT_NE(mall, nullptr) << goldId;
        centre->updateLuckyTurntableExchangeConfirm(mall, i);
        const auto* picture = ui::require<ui::Loader>(centre->rootComponent, "n15/n15/n3/n1");
        EXPECT_EQ(picture->getURL(), "Items/" + std::to_string(qvData->dicItem[mall->good_id].image_id) + ".png")
            << qvData->dicItem[mall->good_id].name;
    }
}

// On a screen of 4:3 the centre is as wide as the screen and as tall: its backgrounds and every page stand inside it
// and reach down to its foot, with no bare band of the scene above or below.
class TallCentre : public ActivityCentre {
protected:
    TallCentre() : ActivityCentre(Setup{.variant = "modern", .width = 1024, .height = 768}) {}
};

TEST_F(TallCentre, TheCentreFillsTheScreenAndItsPagesFillTheCentre) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    const engine::Size screen = visibleSize();
    const engine::Rect frame = support::screenBoxOf(centre->rootComponent);
    EXPECT_NEAR(frame.minX(), 0, 1);
    EXPECT_NEAR(frame.maxX(), screen.width, 1);
    EXPECT_NEAR(frame.minY(), 0, 1);
    EXPECT_NEAR(frame.maxY(), screen.height, 1);

    const auto inside = [&](const char* name, float margin) {
        const engine::Rect box = support::screenBoxOf(ui::require(centre->rootComponent, name));
        EXPECT_GE(box.minX(), frame.minX()) << name;
        EXPECT_LE(box.maxX(), frame.maxX()) << name;
        EXPECT_LE(box.maxY(), frame.maxY()) << name;
        EXPECT_NEAR(box.minY() - frame.minY(), margin, 1) << name << " stands that far above the foot";
    };
    inside("n0", 0);
    for (const char* name : {"n1", "n18"}) inside(name, 8);
    const char* tabs[] = {"btn_gongGao",        "btn_jijin",        "btn_xinYunZhuanPan", "btn_leiJiChongZhi",
                          "btn_lianXuChongZhi", "btn_xiaoFeiFanLi", "btn_sheQuHuoDong"};
    const char* pages[] = {"n10", "n17", "n8", "n5", "n6", "n7", "n11"};
    for (int i = 0; i < 7; ++i) {
        if (!play::findNode(tabs[i])) continue;
        play(std::string("tap ") + tabs[i] + "\nwait 5");
        inside(pages[i], 8);
        shot(std::string("centre-tall-") + tabs[i]);
    }
    expectTheWheelsPrizesInSight();
    // A draw's prizes shade the whole screen, as the centre below them fills it.
    play("tap btn_xinYunZhuanPan\nwait 5\ntap n15\nwait-for clickbtnone\nwait 10");
    const engine::Rect prizes = support::screenBoxOf(play::findNode("view_zhuanPanHuoDeWuPin"));
    EXPECT_NEAR(prizes.minY(), frame.minY(), 1);
    EXPECT_NEAR(prizes.maxY(), frame.maxY(), 1);
    shot("centre-tall-prize");
}

TEST_F(ActivityCentre, AFundBoughtOncePaysItsFirstDayAndNotTheNextUntilItComes) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    ActivityWelfareModel* model = ActivityWelfareModel::getInstance();
    ASSERT_EQ(model->getAcFundList().count(3), 1u);
    const int elixirs = held(kElixir);
    model->getAcDataRewardNetwork(3, 1, 1);
    play("wait 2\nexpect text \"Buy the fund first.\"\nwait 20");
    EXPECT_EQ(held(kElixir), elixirs) << "not bought yet";
    EXPECT_FALSE(model->getIsClick());
    // A fund's state refused says the service's reason too, where the page would otherwise stand without a word.
    service().setHandler("/getActivityWelfareItemStatu", [](service::Call&) {
        return service::Reply(service::Json{{"status", 0}, {"message", {{"err_message", "The funds are closed."}}}});
    });
    model->getAcDataItemNetwork(3);
    play("wait 2\nexpect text \"The funds are closed.\"\nwait 130");
    service().setHandler("/getActivityWelfareItemStatu", {});

    // The desktop's test channel pays at once; its result, delivered again, grants nothing more.
    model->setAid(3);
    model->startPay(qvData->gamePay->getGoodCharge()->getGoodItemById(kElixirFund), 3, 1, "Elixir Fund");
    play("wait 60");
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    ASSERT_FALSE(payId.empty());
    activityTotalNeedCallback = true;
    StatConfig::getInstance()->onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    play("wait 30");
    EXPECT_EQ(held(kElixir), elixirs) << "a fund gives its days, and nothing at once";
    EXPECT_EQ(js::getInt(model->getAcData().at(3)->myGoods[1], "status"), 1);

    model->getAcDataRewardNetwork(3, 1, 1);
    play("wait 20");
    EXPECT_EQ(held(kElixir), elixirs + 1);
    model->getAcDataRewardNetwork(3, 1, 2);
    model->getAcDataRewardNetwork(3, 1, 1);
    play("wait 20");
    EXPECT_EQ(held(kElixir), elixirs + 1) << "the second day has not come, and the first is claimed";
    centre->close();
}

// The service hears of a fund's payment after the calls that the game made later, as on a loaded machine: the fund's
// list, asked for once the service has confirmed the payment, shows the fund bought and its first day to claim. A
// second tap on the fund buys nothing more.
TEST_F(ActivityCentre, AFundPaidWhileTheServiceIsSlowToHearOfItShowsItsClaim) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play(R"(wait 20
            tap btn_jijin
            wait-for node n17/n2 text "Elixir Fund"
            wait 10)");
    const int elixirs = held(kElixir);
    service().setFault("/setClentResult", service::Service::Fault::Slow);
    play(R"(tap n26
            tap n26
            wait-for text "A test payment"
            wait 10
            tap Button_qd
            patience 600
            wait-for n17/n3/n7
            tap n17/n3/n7
            wait-for view_lingQuJieGuo)");
    service().setFault("/setClentResult", service::Service::Fault::None);
    EXPECT_EQ(held(kElixir), elixirs + 1) << "the fund's first day, once";
    EXPECT_EQ(service().received("/setClentResult").size(), 1u);
    service().withStore([](service::Store& store) {
        EXPECT_EQ(service::purchasesOf(service::RowsForTests(store).accounts()[kToken], kElixirFund), 1);
    });
    centre->close();
}

// Two devices of one account hold the Elixir Fund, sold once, at one moment: the other device's order is recorded and
// its payment question open. This one's Buy is refused before any payment opens, each tap alike, and the service's rows
// hold one paid order of the fund once the other pays, as the ledger that the bag reads does.
TEST_F(ActivityCentre, TheOtherDevicesOrderHoldsTheFundSoldOnce) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play(R"(wait 20
            tap btn_jijin
            wait-for node n17/n2 text "Elixir Fund"
            wait 10)");
    support::SecondDevice other(service().address());
    const std::string held =
        other.hold(3000, "charge4", fmt::format("&buyid={}&goldNum=1&goldID={}", kElixirFund, kElixirFund));
    ASSERT_FALSE(held.empty()) << "the other device holds the fund";
    const size_t paid = service().received("/setClentResult").size();
    play(R"(tap n26
            wait-for text "No more of these can be bought."
            expect not text "A test payment"
            wait 30
            tap n26
            wait-for text "No more of these can be bought."
            wait 30
            expect not text "A test payment")");
    EXPECT_EQ(service().received("/setClentResult").size(), paid) << "no payment opens";
    ASSERT_TRUE(other.pay(held));
    service().withStore([](service::Store& store) {
        const service::Json& account = service::RowsForTests(store).accounts()[kToken];
        int paidOrders = account.value("paidOrders", service::Json::object())
                             .value("goods", service::Json::object())
                             .value(std::to_string(kElixirFund), 0);
        for (const service::Json& order : service::ordersOf(account))
            paidOrders += order.value("paid", false) && order.value("goldID", 0) == kElixirFund;
        EXPECT_EQ(paidOrders, 1);
        EXPECT_EQ(service::purchasesOf(account, kElixirFund), 1);
    });
    centre->close();
}

// The service goes down as the channel takes the money for a fund, which gives nothing at once: the player hears that
// the payment waits, and a second tap buys nothing. With the service back, the fund's list, opened again, reports the
// payment first, and shows the fund bought and its first day to claim rather than for sale a second time.
TEST_F(ActivityCentre, AFundPaidAsTheServiceGoesDownShowsItsClaimOnceTheServiceIsBack) {
    ActivityTotalView::getInstance();
    play(R"(wait 20
            tap btn_jijin
            wait-for node n17/n2 text "Elixir Fund"
            wait 10)");
    const int elixirs = held(kElixir);
    const auto channel = host::DesktopHost::onTestPayment;
    host::DesktopHost::onTestPayment = [&](const host::DesktopHost::TestPayment& payment) {
        service().stop();
        channel(payment);
    };
    play(R"(tap n26
            wait-for text "A test payment"
            wait 10
            tap Button_qd
            wait-for text "the service has not confirmed it yet"
            wait 10
            tap n26
            wait 30)");
    host::DesktopHost::onTestPayment = channel;
    EXPECT_EQ(held(kElixir), elixirs);
    ActivityTotalView::current()->close();
    play("wait 10");

    const std::string address = service().address();
    ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));
    ActivityTotalView::getInstance();
    play(R"(wait 20
            tap btn_jijin
            wait-for n17/n3/n7)");
    EXPECT_EQ(held(kElixir), elixirs);
    service().withStore([](service::Store& store) {
        EXPECT_EQ(service::purchasesOf(service::RowsForTests(store).accounts()[kToken], kElixirFund), 1);
    });
    ActivityTotalView::current()->close();
}

/// Replies whose members change their type, every other one; afterwards the centre opens again with the tabs that it
/// offered before, waits for nothing, and the ledger has the service's gold and goods.
TEST_F(ActivityCentre, DamagedRepliesLeaveTheCentreUsable) {
    const auto tabs = [] {
        std::vector<std::string> names;
        const ui::List* list = ActivityTotalView::current()->tabList;
        for (int i = 0; i < list->numChildren(); ++i) names.push_back(list->getChildAt(i)->getName());
        return names;
    };
    ActivityTotalView::getInstance();
    play("wait 20");
    const std::vector<std::string> offered = tabs();
    ASSERT_FALSE(offered.empty());
    ActivityTotalView::current()->close();
    play("wait 5");

    service().setReplyFilter(activity_tabs::retypingEverySecondReply());
    ActivityTotalView::getInstance();
    play("wait 20\nmonkey 200 5");
    service().setReplyFilter({});
    if (ActivityTotalView* centre = ActivityTotalView::current()) centre->close();
    play("wait 5");
    ActivityTotalView::getInstance();
    play("wait 20");
    ASSERT_NE(ActivityTotalView::current(), nullptr);
    EXPECT_EQ(tabs(), offered);
    EXPECT_FALSE(ActivityTotalView::current()->isRequesting);
    ActivityTotalView::current()->close();
    expectLedgersAgree();
}

/// Six yuan on 2 June reach the day's six-yuan gift and the gift for one day of Watch Fires.
class CentreRecharges : public ActivityCentre {
protected:
    void SetUp() override {
        ActivityCentre::SetUp();
        service().withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["orders"]["T0"] = {
                {"price", 600}, {"paid", true}, {"paidAt", kNoon}};
        });
    }
    static constexpr int64_t kNoon = 1'748'865'600;
    static constexpr int kLanternToken = 100001, kSpringWater = 23;

    static int special(int id) {
        const int* count = qvData->specialItemCounts.row(id);
        return count ? *count : 0;
    }
    static widgets::Widget* node(const char* path) {
        return widgets::require<widgets::Widget>(ActivityTotalView::current()->rootComponent, path);
    }
    static std::string text(const char* path) { return node(path)->getText(); }
};

TEST_F(CentreRecharges, TheDaysGiftsAreClaimedOnceEachWithTheSumsOfThePayments) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20\ntap btn_lianXuChongZhi\nwait 10");
    EXPECT_EQ(centre->dayPayActivityId, 1);
    EXPECT_EQ(text("n6/n24"), "6 yuan");
    EXPECT_EQ(text("n6/n27"), "1");
    EXPECT_EQ(text("n6/n10"), "06-02 00:00 - 06-08 23:59") << "the week that the services and the text name";
    play("tap btn_leiJiChongZhi\nwait 10");
    EXPECT_EQ(text("n5/n10"), "06-01 00:00 - 06-30 23:59");
    play("tap btn_lianXuChongZhi\nwait 10");
    EXPECT_EQ(centre->dayRechargeRedCount, 1);
    const int elixirs = held(kElixir), water = held(kSpringWater), tokens = special(kLanternToken);
    play("tap n14/item_dayGiftRow[0]/n7\nwait 30\ntap n18/item_daysGiftRow[0]/n7\nwait 30");
    EXPECT_EQ(held(kElixir), elixirs + 1);
    EXPECT_EQ(special(kLanternToken), tokens + 3);
    EXPECT_EQ(held(kSpringWater), water + 2 * 3) << "two of the mall's goods of three waters";
    EXPECT_EQ(centre->dayRechargeRedCount, 0);
    EXPECT_FALSE(centre->isRequesting);

    // Sent again, the claims are refused and grant nothing.
    centre->claimedDayMoney = 600;
    centre->claimedDay = 0;
    centre->updateUserDayPayActivityGifts(0, 0);
    centre->claimedDayCount = 1;
    centre->updateUserDayPayDayNumActivityGifts(0, 0);
    play("wait 30");
    EXPECT_EQ(held(kElixir), elixirs + 1);
    EXPECT_EQ(special(kLanternToken), tokens + 3);
    EXPECT_EQ(held(kSpringWater), water + 2 * 3);
    centre->close();
}

TEST_F(CentreRecharges, TheSpendingRebateStepsThroughTheLevelsAndClaimsAReachedOneOnce) {
    service().withStore([](service::Store& store) {
        // With the 6 yuan of the fixture's order, 40 yuan paid: the second level.
        store.order(kToken, "paid-34") = {{"price", 3400}, {"paid", true}};
    });
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20\ntap btn_xiaoFeiFanLi\nwait 10");
    EXPECT_EQ(text("n7/n35/n11"), "2");
    EXPECT_EQ(text("n7/n39/text_yuanBaoShu"), "40/98") << "against the row after the player's level";
    EXPECT_EQ(text("n7/n40/text_yuanBaoShu"), "58");
    EXPECT_EQ(centre->vipRebateRedCount, 2);
    EXPECT_TRUE(node("n7/n37")->isVisible());
    play("tap n7/n33\nwait 5");
    EXPECT_EQ(text("n7/n35/n11"), "3");
    EXPECT_TRUE(node("n7/n36")->isVisible());
    EXPECT_FALSE(node("n7/n33")->isVisible()) << "the last level of the table";
    play("tap n7/n32\nwait 5\ntap n7/n37\nwait 30");
    EXPECT_EQ(text("n7/n35/n11"), "2") << "a claim keeps the level shown";
    EXPECT_TRUE(node("n7/n38")->isVisible());
    EXPECT_EQ(centre->vipRebateRedCount, 1);
    service().withStore([](service::Store& store) {
        EXPECT_TRUE(service::RowsForTests(store).accounts()[kToken]["vipRewards"].contains("2"));
        EXPECT_EQ(service::RowsForTests(store).accounts()[kToken]["owedGoods"].value("22", 0), 1);
    });
    centre->getvipreward();
    play("wait 30");
    service().withStore([](service::Store& store) {
        EXPECT_EQ(service::RowsForTests(store).accounts()[kToken]["owedGoods"].value("22", 0), 1);
    });
    centre->close();
}

// Without a network the centre's requests find no peer: the centre says once that the network is needed, rather than
// stand empty without a word.
TEST_F(CentreRecharges, RequestsThatFindNoPeerSayOnceThatTheNetworkIsNeeded) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    GlobalPrompt::withdrawAll();
    service().stop();
    centre->gerUserActSumMoney(1);
    centre->gerUserDayPayActSumMoneyAndSumDay();
    centre->getUserVipInfo(true);
    play("wait 10");
    EXPECT_EQ(activity_tabs::labelsShowing(LL("net_unreachable")), 1);
    centre->close();
}

// Without a network every panel of the centre finds no peer: opened so, and asked again by each panel's request, the
// centre says once that the network is needed, and neither that a request failed nor that the network erred, the
// words of a service that answered. A draw and ten draws, which the game cannot tell from ones whose answer was lost
// after the service charged them, say instead that they may have gone through, by the rule of purchases.
TEST_F(CentreRecharges, EachPanelThatFindsNoPeerSaysOnlyThatTheNetworkIsNeeded) {
    const auto expectOnlyTheNetworkWord = [](const std::string& name, const char* word = "net_unreachable") {
        EXPECT_EQ(activity_tabs::labelsShowing(LL(word)), 1) << name;
        for (const char* other : {"qingqiushibai", "wangluocuowuqingchongshi"})
            EXPECT_EQ(activity_tabs::labelsShowing(LL(other)), 0) << name << ": " << other;
    };
    ActivityTotalView::getInstance();
    play("wait 20");
    ActivityTotalView::current()->close();
    GlobalPrompt::withdrawAll();
    service().stop();
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    expectOnlyTheNetworkWord("the centre opened");
    const std::tuple<const char*, std::function<void()>, const char*> requests[] = {
        {"gold", [centre] { centre->refreshGoldPanel(); }, "net_unreachable"},
        {"wheel", [centre] { centre->getuserdrawinfo(); }, "net_unreachable"},
        {"draw", [centre] { centre->userdraw(); }, "owed_purchase_unheard"},
        {"ten draws", [centre] { centre->userDraw10Times(); }, "owed_purchase_unheard"},
        {"draw log", [centre] { centre->getUserDrawLog(); }, "net_unreachable"},
        {"wheel exchange", [] { lucky_draw::exchangeItem(1, DrawExchange{}, 1, {}); }, "net_unreachable"},
        {"recharge tiers", [centre] { centre->getUserPayActivityList(); }, "net_unreachable"},
        {"recharge tier claim", [centre] { centre->updateUserPayActivityGifts(0, 0); }, "net_unreachable"},
        {"daily recharge", [centre] { centre->getUserDayPayActivityList(); }, "net_unreachable"},
        {"community", [centre] { centre->getActivityDataFromServer(); }, "net_unreachable"},
        {"community claim", [centre] { centre->getScoreRewardFromServer(1, 10, 0, 0); }, "net_unreachable"},
    };
    for (const auto& [name, send, word] : requests) {
        GlobalPrompt::withdrawAll();
        send();
        play("wait 10");
        expectOnlyTheNetworkWord(name, word);
    }
    EXPECT_FALSE(centre->isRequesting);
    centre->close();
}

// Without a network the fund page, which the service fills, says once that the network is needed and offers no buy
// button, which could buy nothing.
TEST_F(CentreRecharges, TheFundPageWithoutANetworkSaysSoAndOffersNothingToBuy) {
    service().stop();
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20\ntap btn_jijin\nwait 20");
    shot("centre-fund-offline");
    EXPECT_EQ(activity_tabs::labelsShowing(LL("net_unreachable")), 1);
    EXPECT_FALSE(node("n17/n26")->isVisible());
    centre->close();
}

// A request of the centre that the service fails with its own answer says so, once.
TEST_F(CentreRecharges, EachRequestThatTheServiceFailsSaysSo) {
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    service().setFault("*", service::Service::Fault::ServerError);
    // The wheel's exchange, a grant road, the VIP reward and the reads of the recharge tiers, the day's sum and the
    // VIP level tell the refusal as the house does, in the service's own words, though it came with an HTTP error.
    const std::string servicesWords = "failing on request";
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"summed recharge", [centre] { centre->gerUserActSumMoney(1); }},
        {"day's sum", [centre] { centre->gerUserDayPayActSumMoneyAndSumDay(); }},
        {"VIP information", [centre] { centre->getUserVipInfo(true); }},
        {"VIP reward", [centre] { centre->getvipreward(); }},
        {"wheel exchange", [] { lucky_draw::exchangeItem(1, DrawExchange{}, 1, {}); }},
    };
    for (const auto& [name, send] : requests) {
        // The same word said again takes the place of the one still showing: each request is heard on its own.
        GlobalPrompt::withdrawAll();
        const int before = activity_tabs::labelsShowing(servicesWords);
        send();
        play("wait 10");
        EXPECT_EQ(activity_tabs::labelsShowing(servicesWords), before + 1) << name;
        EXPECT_EQ(activity_tabs::labelsShowing(LL("qingqiushibai")), 0) << name << ": a word for the service's words";
    }
    service().setFault("*", service::Service::Fault::None);
    centre->close();
}

TEST_F(CentreRecharges, TabsWithNothingToShowLeaveTheBar) {
    service().setHandler("/getuserdaypayactivitylist", [](service::Call&) {
        return service::Reply(service::Json{{"code", 1}, {"dayPayActivityList", service::Json::array()}});
    });
    service().setHandler("/getuservipinfo", [](service::Call&) { return service::Reply(service::Json{{"code", -1}}); });
    ActivityTotalView* centre = ActivityTotalView::getInstance();
    play("wait 20");
    EXPECT_EQ(centre->tabList->getChild("btn_lianXuChongZhi"), nullptr);
    EXPECT_EQ(centre->tabList->getChild("btn_xiaoFeiFanLi"), nullptr);
    EXPECT_NE(centre->tabList->getChild("btn_leiJiChongZhi"), nullptr);
    centre->close();
}

/// Replies whose members change their type, every other one, from the moment a recharge tab shows; afterwards each tab
/// shows again what the service books, and the ledger has the service's gold and goods.
TEST_F(CentreRecharges, DamagedRepliesAndRandomTapsLeaveTheRechargeTabsUsable) {
    const struct {
        const char* tab;
        std::vector<const char*> texts;
    } tabs[] = {{"btn_lianXuChongZhi", {"n6/n24", "n6/n27"}},
                {"btn_xiaoFeiFanLi", {"n7/n35/n11", "n7/n39/text_yuanBaoShu"}}};
    const auto openOn = [this](const char* tab) {
        ActivityTotalView::getInstance();
        play(std::string("wait 20\ntap ") + tab + "\nwait 10");
    };
    for (const auto& [tab, texts] : tabs) {
        const auto shown = [&texts] {
            std::vector<std::string> values;
            for (const char* path : texts) values.push_back(text(path));
            return values;
        };
        openOn(tab);
        const std::vector<std::string> booked = shown();
        int count = 0;
        service().setReplyFilter([&count](const std::string&, std::string& body) {
            if (++count % 2) return;
            auto reply = nlohmann::json::parse(body, nullptr, false);
            if (!reply.is_object()) return;
            for (auto& [key, value] : reply.items())
                value = value.is_number()   ? nlohmann::json("x")
                        : value.is_string() ? nlohmann::json(7)
                                            : nlohmann::json();
            body = reply.dump();
        });
        play("monkey 150 3\nwait 30");
        service().setReplyFilter({});
        if (ActivityTotalView* centre = ActivityTotalView::current()) centre->close();
        play("wait 5");
        openOn(tab);
        EXPECT_EQ(shown(), booked) << tab;
        EXPECT_FALSE(ActivityTotalView::current()->isRequesting) << tab;
        ActivityTotalView::current()->close();
        play("wait 5");
    }
    expectLedgersAgree();
}

}  // namespace
