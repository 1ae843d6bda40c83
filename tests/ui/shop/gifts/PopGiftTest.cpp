#include <fmt/format.h>
#include <gmock/gmock.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/SelectPayController.h"
#include "platform/ui/Ui.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RowsForTests.h"
#include "support/SecondDevice.h"
#include "support/WebClientWorld.h"
#include "ui/shop/gifts/PopGiftImpl.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The sample's offers (json/pop_gift.json): 1 a yuanbao chest for everyone, 2 the ironroots for players who never
// bought them, 3 the spurs only for those who did, 4 spring water from the mall for players who never paid, 5 the
// limited elixirs, 6 a discounted seal from the third stage on.
constexpr int kChest = 1, kFirstPurchase = 2, kLoyalBuyer = 3, kSpringWater = 4, kDailyElixirs = 5, kSeal = 6;
constexpr int kIronroots = 1002, kHerb = 20, kLanternToken = 100001;
constexpr int kThirdStage = 2;

std::vector<int> ids(const std::vector<PopGiftPtr>& gifts) {
    std::vector<int> found;

    for (const PopGiftPtr& gift : gifts) found.push_back(gift->giftId);
    return found;
}

TEST(PopGiftRecord, ReadsRulesTimesAndRewardsAsTheServiceSendsThem) {
    const auto read = [](const char* text) { return PopGiftData::fromJson(nlohmann::json::parse(text)); };
    EXPECT_EQ(read(R"({"rule_match": [["VIP"], ["A", "ALL_USER"], ["B"]]})")->ruleMatch,
              (std::vector<std::set<std::string>>{{"ALL_USER"}}));
    EXPECT_EQ(read(R"({"rule_match": [["B", "A", "A"], []]})")->ruleMatch,
              (std::vector<std::set<std::string>>{{"A", "B"}}));
    EXPECT_THAT(read("{}")->ruleMatch, IsEmpty());

    const PopGiftPtr gift = read(R"({"show_start": 12999, "show_end": -1999, "buy_count": 3, "user_buy_count": 1,
                                     "reward_list": [{"gid": 5, "num": 1}, {"gid": 5, "num": 3}]})");
    EXPECT_EQ(gift->showStart, 12);
    EXPECT_EQ(gift->showEnd, -1);
    EXPECT_EQ(gift->remainCount, 2);
    EXPECT_EQ(gift->rewardList, (std::map<int, int>{{5, 3}}));
    EXPECT_EQ(read("{}")->remainCount, 0);
}

class PopGifts : public support::WebClientWorld {
protected:
    PopGifts() : WebClientWorld("newest") {
        history->InitHistory();
        history->game_scene = kThirdStage;
        modConst->POP_GIFT = 1;
        modConst->Open_addiction_prevention = 0;
    }
    ~PopGifts() override {
        gifts().closePopGiftView();
        gifts().closeBoxGiftView(true);
        popGiftNeedCallBack = false;
    }

    static PopGiftImpl& gifts() { return *PopGiftImpl::instance(); }
    void refresh() {
        gifts().refreshPopGift();
        finishRequests();
    }
    PopGiftPtr offer(int id) { return gifts().gifts().at(id); }
};

TEST_F(PopGifts, WhatTheRulesPickPopsOnceByPriorityAndThenWaitsInTheBox) {
    refresh();
    // The loyal buyer's pack waits for a purchase of ironroots that has not been made.
    EXPECT_THAT(ids(gifts().pops()), ElementsAre(kFirstPurchase, kChest, kSpringWater, kDailyElixirs, kSeal));
    EXPECT_TRUE(gifts().panelOpen());
    EXPECT_EQ(offer(kFirstPurchase)->price, 12);  // the catalogue's 1200 fen, not the configured figure
    gifts().closePopGiftView();

    // Once shown, they never pop again; the box holds them by currency.
    refresh();
    EXPECT_THAT(gifts().pops(), IsEmpty());
    EXPECT_THAT(ids(gifts().moneyBox()), ElementsAre(kFirstPurchase, kDailyElixirs));
    EXPECT_THAT(ids(gifts().yuanbaoBox()), ElementsAre(kChest, kSpringWater, kSeal));
}

TEST_F(PopGifts, TheStageGateAndThePopSwitchKeepOffersAway) {
    modConst->POP_GIFT = 0;
    refresh();
    EXPECT_THAT(gifts().gifts(), IsEmpty());

    modConst->POP_GIFT = 1;
    history->game_scene = modConst->CHALLENGE_GQ_START;  // the challenge hall and after
    refresh();
    EXPECT_THAT(gifts().pops(), IsEmpty());

    // The discounted seal waits for the third stage.
    history->game_scene = 0;
    refresh();
    EXPECT_THAT(ids(gifts().pops()), ElementsAre(kFirstPurchase, kChest, kSpringWater, kDailyElixirs));
}

TEST_F(PopGifts, LabelsComeFromTheServiceTheLedgerAndTheArmyCountedFromOne) {
    refresh();
    PopGiftImpl& service = gifts();
    EXPECT_TRUE(service.labels().contains("NON_PAYER"));
    struct Case {
        const char* label;
        int want;
        bool passes;
    };
    constexpr int kGeneral = 5;
    ASSERT_TRUE(history->DealActorJoin(kGeneral, 1, false));
    const std::string hero = "HERO_" + std::to_string(kGeneral + 1);
    for (const Case& c : {Case{"NON_PAYER", 1, true}, Case{"PAYER", 1, false}, Case{"NON_PAYER", 0, false},
                          Case{"PAY_ITEM_1002", 1, false}, Case{"PAY_ITEM_1002", 0, true}, Case{hero.c_str(), 1, true},
                          Case{"HERO_999", 1, false}, Case{"ITEM_9999", 1, false}})
        EXPECT_EQ(service.checkUserLabel(c.label, c.want), c.passes) << c.label << " " << c.want;
}

TEST_F(PopGifts, AYuanbaoChestGrantsItsGoodsAndSpecialGoodsOnceAndTheServiceRefusesASecond) {
    refresh();
    gifts().closePopGiftView();
    // The gold is the service's: each purchase downloads the pay record, which the playthrough's gold follows.
    client().downloadPayRecoder(kToken);
    finishRequests();
    const int gold = history->GetGold(), herbs = history->getgoodnum(kHerb);
    const int tokens = qvData->getGoodCountFromBagByGoldId(kLanternToken);
    for (int attempt = 0; attempt < 2; ++attempt) {
        gifts().buyGoldPopGift(offer(kChest));
        finishRequests();
    }
    EXPECT_EQ(history->GetGold(), gold - 50);
    EXPECT_EQ(history->getgoodnum(kHerb), herbs + 5);
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kLanternToken), tokens + 3);
}

TEST_F(PopGifts, APaidPackNeverPopsAgainAndLetsTheOfferThatExcludedItPop) {
    refresh();
    ASSERT_EQ(gifts().shownOffer(), 0);
    ASSERT_EQ(gifts().pops()[0]->giftId, kFirstPurchase);
    ui::require(gifts().panelView(), "view_liBao/btn_buy")->click();
    finishRequests();
    ASSERT_TRUE(popGiftNeedCallBack);
    client().onPayResult(StatConfig::PayChannel, SelectPayController::getInstance()->tradeNo().c_str(), 1, "");
    finishRequests();
    EXPECT_TRUE(qvData->accountBuy->isBuy(kIronroots));

    refresh();
    EXPECT_THAT(ids(gifts().pops()), ElementsAre(kLoyalBuyer));
    EXPECT_THAT(ids(gifts().moneyBox()), ElementsAre(kLoyalBuyer, kDailyElixirs));
}

// The box rebuilds itself from the offers on each refresh; asked to update, it stays as it shows and asks for nothing.
TEST_F(PopGifts, UpdatingTheGiftBoxLeavesItAsItShows) {
    refresh();
    gifts().closePopGiftView();
    gifts().initPopGiftBox();
    finishRequests();
    ASSERT_TRUE(gifts().boxOpen());
    const std::vector<int> money = ids(gifts().moneyBox()), yuanbao = ids(gifts().yuanbaoBox());
    ASSERT_FALSE(money.empty());
    const size_t asked = service.received("/getUserLabelAndPopGiftConfig").size();
    gifts().updateGiftBox();
    finishRequests();
    EXPECT_TRUE(gifts().boxOpen());
    EXPECT_EQ(ids(gifts().moneyBox()), money);
    EXPECT_EQ(ids(gifts().yuanbaoBox()), yuanbao);
    EXPECT_EQ(service.received("/getUserLabelAndPopGiftConfig").size(), asked);
}

/// The same account on another device, which buys an offer for money as the game does: its buy log opened at the tap,
/// its order recorded and then tied to the log, its payment question open.
std::string holdIronroots(support::SecondDevice& other) {
    const std::string log =
        other.signedPost("/createUserPopGiftBuyLog", {{"gift_id", kFirstPurchase}}).value("_id", "");
    const std::string payId =
        other.hold(1200, "charge2", fmt::format("&buyid={}&goldNum=1&goldID={}", kIronroots, kIronroots));
    if (payId.empty()) return "";
    other.signedPost("/updateUserPopGiftBuyLog", {{"status", 0}, {"_id", log}, {"payID", payId}});
    return payId;
}

// Two devices of one account hold the ironroots, sold once for money, at one moment: the other device's order is
// recorded and tied to the offer, its payment question open. This one's Buy is refused before any payment opens, the
// offer shows none left at once, and the service's rows hold one paid order of it, as the bag does.
TEST_F(PopGifts, TheOtherDevicesOrderHoldsAnOfferSoldOnce) {
    refresh();
    ASSERT_EQ(gifts().shownOffer(), 0);
    ASSERT_EQ(gifts().pops()[0]->giftId, kFirstPurchase);
    support::SecondDevice other(service.address());
    const std::string held = holdIronroots(other);
    ASSERT_FALSE(held.empty()) << "the other device holds the offer";
    const size_t recorded = service.received("/recordpayinfo2017").size();
    ui::require(gifts().panelView(), "view_liBao/btn_buy")->click();
    finishRequests();
    EXPECT_FALSE(popGiftNeedCallBack) << "no payment opens";
    EXPECT_EQ(service.received("/recordpayinfo2017").size(), recorded) << "nor is an order recorded";
    EXPECT_EQ(offer(kFirstPurchase)->remainCount, 0) << "the offer shows what the service counts";

    ASSERT_TRUE(other.pay(held));
    int paidOrders = 0;
    service.withStore([&](service::Store& store) {
        for (auto& [token, account] : service::RowsForTests(store).accounts().items()) {
            paidOrders += account.value("paidOrders", service::Json::object())
                              .value("goods", service::Json::object())
                              .value(std::to_string(kIronroots), 0);
            for (const service::Json& order : service::ordersOf(account))
                paidOrders += order.value("paid", false) && order.value("goldID", 0) == kIronroots;
        }
    });
    EXPECT_EQ(paidOrders, 1);
    client().downloadPayRecoder(kToken);
    finishRequests();
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kIronroots), 1) << "the bag reads the one paid order";
}

// The service lives as long as the process; the offers and labels were the account's of the game that ended.
TEST_F(PopGifts, TheOffersOfAnEndedGameAreForgotten) {
    refresh();
    gifts().closePopGiftView();
    ASSERT_FALSE(gifts().gifts().empty());
    Chess::destroyInstance();
    EXPECT_THAT(gifts().gifts(), IsEmpty());
    EXPECT_THAT(gifts().labels(), IsEmpty());
    EXPECT_THAT(gifts().moneyBox(), IsEmpty());
}

}  // namespace
