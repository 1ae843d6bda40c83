#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <string_view>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "pay/QvAccountBuy.h"
#include "platform/ui/Ui.h"
#include "play/Nodes.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/WebClientWorld.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/MonthCardScreen.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/gifts/MonthCards.h"

namespace {

// The sample's cards: 1 (silver, goods 1101, 30 yuan) gives 5 lantern tokens and one herb pack a day; 2 (gold, goods
// 1102) 10 tokens and one spring water pack.
constexpr int kSilver = 1101, kGold = 1102, kLanternToken = 100001;
constexpr int kHerb = 20, kHerbPack = 21, kHerbsInPack = 5;

class MonthCards : public support::WebClientWorld {
protected:
    MonthCards() : WebClientWorld("modern") { history->InitHistory(); }
    ~MonthCards() override {
        if (RechargeView* shop = RechargeView::current()) shop->close();
        if (MonthCardScreen* screen = MonthCardScreen::current()) screen->close();
    }
    void bought(int goldId, int times) {
        service.withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["purchases"][std::to_string(goldId)] = times;
        });
        client().downloadPayRecoder(kToken);
        finishRequests();
    }
    RechargeView& openTab() {
        RechargeView* shop = RechargeView::getInstance();
        shop->show(true);
        finishRequests();
        shop->setRechargeShopType(RechargeView::kYueKa);
        shop->getYueKaData();
        finishRequests();
        return *shop;
    }
    static int tokens() {
        const int* count = qvData->specialItemCounts.row(kLanternToken);
        return count ? *count : 0;
    }
    static const nlohmann::json& card(const RechargeView& shop, int index) { return (*shop.yueKaData())[index]; }
};

TEST_F(MonthCards, TheTabShowsTheBoughtCardAndCollectsItsGiftOnce) {
    RechargeView& shop = openTab();
    ASSERT_TRUE(shop.yueKaData());
    ASSERT_EQ(shop.yueKaData()->size(), 2u);
    EXPECT_EQ(card(shop, 0).value("userStatus", 9), month_cards::kNotBought);
    EXPECT_EQ(month_cards::priceOf(card(shop, 0)), 30);
    EXPECT_EQ(qvData->isGetAll, 0);

    bought(kSilver, 2);
    shop.getYueKaData();
    finishRequests();
    EXPECT_EQ(card(shop, 0).value("userStatus", 9), month_cards::kGiftWaiting);
    EXPECT_EQ(card(shop, 0).value("userCardDay", 0), 60);
    EXPECT_EQ(qvData->isGetAll, 1);

    const int tokensBefore = tokens(), herbsBefore = history->getConsumeGoodNum(kHerb);
    for (int tap = 0; tap < 2; ++tap) {
        shop.collectOneYueKa(card(shop, 0));
        finishRequests();
    }
    EXPECT_EQ(tokens(), tokensBefore + 5);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbsBefore + kHerbsInPack);
    EXPECT_NE(card(shop, 0).value("userStatus", 9), month_cards::kGiftWaiting);
    EXPECT_EQ(qvData->isGetAll, 0);
}

TEST_F(MonthCards, TheServiceRefusesAMallGiftThatNoCardGave) {
    // Nothing is owed, so the receipt is refused and nothing arrives.
    const int herbsBefore = history->getConsumeGoodNum(kHerb);
    month_cards::grantGifts(nlohmann::json::array({{{"gid", kHerbPack}, {"num", 1}}}),
                            {.receipt = [](const GoldMall& goods, int count) {
                                RechargeView::checkItem(&goods, 0, count, goods.gold_id);
                            }});
    finishRequests();
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbsBefore);
}

TEST_F(MonthCards, GiftsAreSpecialGoodsByTheirRangeAndTheRestComeFromTheMall) {
    const struct {
        int id;
        bool special;
    } cases[] = {{99999, false}, {100000, true}, {109999, true}, {110000, false}, {200000, false}, {200001, true}};
    for (const auto& [id, special] : cases) EXPECT_EQ(month_cards::isSpecialGoods(id), special) << id;

    std::vector<int> receipts;
    const month_cards::Grant grant{
        .receipt = [&](const GoldMall& goods, int count) { receipts.push_back(goods.gold_id * 100 + count); }};
    const int before = tokens();
    // A gift of no goods (-1) and one that no table holds are skipped; the others are granted in order.
    month_cards::grantGifts(nlohmann::json::parse(R"([{"gid": 21, "num": 2}, {"gid": -1, "num": 4},
        {"gid": 100001, "num": 3}, {"gid": 99999, "num": 1}, {"gid": 23, "num": 1}])"),
                            grant);
    EXPECT_EQ(tokens(), before + 3);
    EXPECT_THAT(receipts, testing::ElementsAre(2102, 2301));
}

// The service counts every card collected, so a gift of no goods is passed over and the rest of every card still come.
TEST_F(MonthCards, TheScreensCollectAllSkipsAGiftOfNoGoodsAndGrantsTheRest) {
    const auto reply = [](int gold, const char* gifts) {
        return nlohmann::json{{"status", 1},
                              {"message",
                               {{"saveinfo", {{"gold_num", gold}, {"buy_list", nlohmann::json::array()}}},
                                {"rewardList", nlohmann::json::parse(gifts)}}}};
    };
    const int before = tokens();
    MonthCardScreen::collectAll(reply(77, R"([{"cardID": 1, "cardRewardList": [{"gid": 100001, "num": 3}]},
        {"cardID": 2, "cardRewardList": [{"gid": -1, "num": 1}, {"gid": 100001, "num": 2}]},
        {"cardID": 3, "cardRewardList": [{"gid": 100001, "num": 4}]}])"));
    EXPECT_EQ(tokens(), before + 9);
    EXPECT_EQ(qvData->accountBuy->GetGoldNum(), 77) << "the service's ledger is taken";
}

TEST_F(MonthCards, TheScreenListsTheCardsAndPricesACardThatTheCatalogueDoesNotSell) {
    bought(kGold, 1);
    MonthCardScreen::getInstance()->init();
    finishRequests();
    MonthCardScreen* screen = MonthCardScreen::current();
    ASSERT_TRUE(screen);
    ui::Object* gold = ui::require(screen->view(), "card_2");
    EXPECT_TRUE(ui::require(gold, "n9")->isVisible());
    EXPECT_FALSE(ui::require(gold, "n10")->isVisible());
    EXPECT_EQ(ui::require(gold, "n4/n2")->getText(), "30");
    EXPECT_TRUE(ui::require(ui::require(screen->view(), "card_1"), "n10")->isVisible());
    EXPECT_EQ(month_cards::priceOf({{"goldID", 4242}}), month_cards::kUnknownPrice);
    EXPECT_EQ(month_cards::pictureOf("yueka1.png"), "fgui/yueka1.png");
    EXPECT_EQ(month_cards::pictureOf(7), "fgui/7");
    EXPECT_EQ(month_cards::pictureOf("../secret.png"), "");
}

// Without a network the screen's list finds no peer: it has no card, and says once that the network is needed.
TEST_F(MonthCards, TheScreenWithoutANetworkSaysOnceThatItIsNeeded) {
    GlobalPrompt::withdrawAll();
    service.stop();
    MonthCardScreen::getInstance()->init();
    finishRequests();
    ASSERT_TRUE(MonthCardScreen::current());
    EXPECT_FALSE(ui::find(MonthCardScreen::current()->view(), "card_1"));
    EXPECT_EQ(activity_tabs::labelsShowing(LL("net_unreachable")), 1);
}

// The screen's Collect All refused by the service with a status of its own tells the service's words, by the one rule
// of refusals, where it said that the collection failed whatever the service said.
TEST_F(MonthCards, TheScreensCollectAllRefusedTellsTheServicesWords) {
    constexpr const char* kWhy = "The cards are being counted: come back in a minute.";
    bought(kSilver, 2);
    MonthCardScreen::getInstance()->init();
    finishRequests();
    ASSERT_TRUE(MonthCardScreen::current());
    service.setHandler("/updateuserallmonthcardgift", [kWhy](service::Call&) {
        return service::Reply(service::Json{{"status", 2}, {"message", kWhy}});
    });
    GlobalPrompt::withdrawAll();
    ui::Object* collectAll = ui::find<ui::Object>(MonthCardScreen::current()->view(), "n0/n5");
    ASSERT_TRUE(collectAll);
    collectAll->click();
    finishRequests();
    EXPECT_EQ(activity_tabs::labelsShowing(kWhy), 1);
    EXPECT_EQ(activity_tabs::labelsShowing(LL("lingqushibai")), 0);
    service.setHandler("/updateuserallmonthcardgift", {});
}

/// A month card's request that the service refuses in its own words, by the state of the account that it keeps: the
/// silver card bought so many times, the action of the screen or of the recharge shop's tab, done after another
/// device collected the day's gift or filled the card, and the service's words.
struct Refusal {
    const char* name;
    int purchases;
    void (*act)(const nlohmann::json& card);
    const char* words;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

void tap(const char* name) {
    ui::Object* button = ui::find<ui::Object>(MonthCardScreen::current()->view(), name);
    ASSERT_TRUE(button) << name;
    button->click();
}

constexpr const char* kNothingToday = "Nothing to collect today.";
constexpr const char* kFull = "The card holds as many days as it can.";

const Refusal kRefusals[] = {
    {"ScreenClaim", 2, [](const nlohmann::json&) { tap("card_1/n9"); }, kNothingToday},
    {"ScreenCollectAll", 2, [](const nlohmann::json&) { tap("n0/n5"); }, kNothingToday},
    {"ScreenExtend", 5, [](const nlohmann::json&) { tap("card_1/n4/n1"); }, kFull},
    {"TabClaim", 2, [](const nlohmann::json& card) { RechargeView::current()->collectOneYueKa(card); }, kNothingToday},
    {"TabCollectAll", 2, [](const nlohmann::json&) { RechargeView::current()->collectAllYueKaGifts(); }, kNothingToday},
    {"TabBuyCheck", 5, [](const nlohmann::json& card) { RechargeView::current()->checkUserCanBuyYueKa(card); }, kFull},
};

class MonthCardRefusals : public MonthCards, public testing::WithParamInterface<Refusal> {};

// The service's refusal of a card's request, in the shape that its routes give, is told in its words once, never as a
// success nor as the game's word that the collection failed, and brings nothing: no goods, no ledger, and no page to
// buy a card that the service holds full.
TEST_P(MonthCardRefusals, AreToldInTheServicesWordsAndGrantNothing) {
    const Refusal& refusal = GetParam();
    bought(kSilver, refusal.purchases);
    const bool onTheScreen = std::string_view(refusal.name).starts_with("Screen");
    nlohmann::json silver;
    if (onTheScreen) {
        MonthCardScreen::getInstance()->init();
        finishRequests();
        ASSERT_TRUE(MonthCardScreen::current());
    } else {
        silver = card(openTab(), 0);
    }
    // Another device takes the day's gift, or buys the card once more, after the list was read here.
    if (refusal.words == std::string_view(kNothingToday))
        month_cards::collectOne(1, [](const ServiceReply&) {});
    else
        service.withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["purchases"][std::to_string(kSilver)] = 6;
        });
    finishRequests();

    GlobalPrompt::withdrawAll();
    const int tokensBefore = tokens(), herbsBefore = history->getConsumeGoodNum(kHerb);
    const int goldBefore = qvData->accountBuy->GetGoldNum();
    refusal.act(silver);
    finishRequests();
    EXPECT_EQ(activity_tabs::labelsShowing(refusal.words), 1) << "the service's words";
    for (const char* other : {"lingquchenggong", "lingqushibai", "goumaichenggong1"})
        EXPECT_EQ(activity_tabs::labelsShowing(LL(other)), 0) << other;
    EXPECT_EQ(tokens(), tokensBefore);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbsBefore);
    EXPECT_EQ(qvData->accountBuy->GetGoldNum(), goldBefore) << "the ledger";
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kSilver), refusal.purchases) << "no card bought here";
    EXPECT_TRUE(service.received("/createpay").empty()) << "an order";
    EXPECT_FALSE(play::findNode("n0/n13")) << "the card's page, whose Buy buys";
}

INSTANTIATE_TEST_SUITE_P(Table, MonthCardRefusals, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
