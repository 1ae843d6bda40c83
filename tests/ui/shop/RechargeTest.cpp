#include <gmock/gmock.h>

#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/SelectPayController.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/ScreenBoxes.h"
#include "support/StandInAnswers.h"
#include "support/WebClientWorld.h"
#include "ui/shop/RechargeView.h"

using testing::ElementsAre;

namespace {

using Fault = service::Service::Fault;

// The sample's catalogue: 1001 five elixirs (item row 21, bought again and again), 1002 three ironroots, 1003 the
// rider's spurs, each for money; the exchange gift 1 holds 5 of row 20 and 2 of row 22.
constexpr int kElixirs = 1001, kIronroots = 1002, kSpurs = 1003, kTravellersPack = 1;
constexpr int kElixir = 21, kHerb = 20, kRow22 = 22;
// The limited offer: two elixirs for the price of the five, twice a day.
constexpr int kDailyElixirs = 2001;
/// The limited gifts' card of the daily elixirs, after the week's Ironroots.
constexpr int kDailyCard = 1;

class Recharge : public support::WebClientWorld {
protected:
    Recharge() : WebClientWorld("modern") { history->InitHistory(); }
    ~Recharge() override {
        if (RechargeView* shop = RechargeView::current()) shop->close();
        rechargeNeedCallBack = false;
    }

    RechargeView& open() {
        RechargeView* shop = RechargeView::getInstance();
        shop->show(true);
        finishRequests();
        return *shop;
    }
    static QvAccountBuy& ledger() { return *qvData->accountBuy; }
    static int held(int row) { return history->getConsumeGoodNum(row); }
    void bought(int goldId, int times) {
        service.withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["purchases"][std::to_string(goldId)] = times;
        });
        client().downloadPayRecoder(kToken);
        finishRequests();
    }
    /// What the list shows, in order: a goods id or the gift's, and the card's button page.
    static std::vector<std::pair<int, int>> cards(const RechargeView& shop) {
        std::vector<std::pair<int, int>> shown;
        for (const ShenMiShangPin& record : shop.shenMiGoods())
            shown.emplace_back(record.goodItem ? record.goodItem->id : record.exGift->giftID, record.btnType);
        return shown;
    }
    static std::string text(const RechargeView& shop, std::string_view name) {
        return ui::require(shop.view(), name)->getText();
    }
};

TEST_F(Recharge, TheMysteryBagListsTheGiftAndThePaidGoodsWithWhatWaitsFirst) {
    RechargeView& shop = open();
    using Card = std::pair<int, int>;
    EXPECT_THAT(cards(shop), ElementsAre(Card{kTravellersPack, ShenMiShangPin::kGift}, Card{kElixirs, 3},
                                         Card{kIronroots, 3}, Card{kSpurs, 3}));
    EXPECT_EQ(ui::require<ui::List>(shop.view(), "view_shenMiKouDai/list_shangPin")->getNumItems(), 2);
    EXPECT_EQ(shop.dotCountShenMi(), 1);

    // Two spurs paid for and not received come first, to be collected; the elixirs that have been received show
    // "buy" again, as they may be bought again.
    bought(kSpurs, 2);
    bought(kElixirs, 1);
    KQDa::SaveGoodsReceiveNum(kElixirs, 1);
    shop.getShenMiData();
    finishRequests();
    EXPECT_THAT(cards(shop), ElementsAre(Card{kSpurs, ShenMiShangPin::kCollect}, Card{kTravellersPack, 5},
                                         Card{kElixirs, ShenMiShangPin::kBuy}, Card{kIronroots, 3}));
    EXPECT_EQ(shop.dotCountShenMi(), 3);
    EXPECT_TRUE(shop.checkCollect());
}

// A supply's tag names its amount beside its kind, as the shop's and the bag's details do, whole in the tag.
TEST_F(Recharge, ASuppliesCardNamesItsAmountBesideItsKind) {
    constexpr float kTagPadding = 4;
    RechargeView& shop = open();
    const std::vector<const widgets::Text*> tags = support::textsReading(shop.view(), {"HP + Full", "Power +4"});
    ASSERT_EQ(tags.size(), 2u);
    for (const widgets::Text* tag : tags) {
        EXPECT_FALSE(support::isShrunk(*tag)) << tag->getText();
        EXPECT_LE(engine::TextLayout::of(tag->getText(), tag->getStyle()).size.width + kTagPadding,
                  tag->getContentSize().width)
            << tag->getText();
    }
    EXPECT_TRUE(support::textsReading(shop.view(), {"HP +", "Power"}).empty());
}

TEST_F(Recharge, AGiftIsRedeemedOnceAndARefusedRedeemGrantsNothing) {
    RechargeView& shop = open();
    shop.collectLiBao(kTravellersPack);
    finishRequests();
    EXPECT_EQ(held(kHerb), 5);
    EXPECT_EQ(held(kRow22), 2);
    EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(kTravellersPack), 1);
    EXPECT_EQ(shop.shenMiGoods().size(), 3u);

    // The service knows that the account has had it.
    shop.collectLiBao(kTravellersPack);
    finishRequests();
    EXPECT_EQ(held(kHerb), 5);
    EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(kTravellersPack), 1);
}

TEST_F(Recharge, APaidOrderGrantsOnceEvenAfterTheShopHasClosed) {
    RechargeView& shop = open();
    const QvGoodItem& elixirs = *qvData->gamePay->getGoodCharge()->getGoodItemById(kElixirs);
    shop.startPay(elixirs, 600, 0, "");
    finishRequests();
    ASSERT_TRUE(rechargeNeedCallBack);
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    shop.close();

    for (int i = 0; i < 2; ++i) client().onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    finishRequests();
    EXPECT_EQ(held(kElixir), 5);
    EXPECT_EQ(ledger().GetPayTimes(kElixirs), 1);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 0);
    EXPECT_FALSE(open().checkCollect());
}

TEST_F(Recharge, TheOneKeyCollectGrantsWhatWaitsOnceAndARefusalGrantsNothing) {
    bought(kElixirs, 2);
    RechargeView& shop = open();
    ASSERT_TRUE(shop.checkCollect());

    service.setFault("/checkitemlist", Fault::ServerError);
    shop.collectAllGoods();
    finishRequests();
    EXPECT_EQ(held(kElixir), 0);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 2);

    service.setFault("/checkitemlist", Fault::None);
    shop.collectAllGoods();
    finishRequests();
    EXPECT_EQ(held(kElixir), 10);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 0);
    EXPECT_THAT(shop.collectResults(), ElementsAre(CollectResult{kElixir, 10})) << "the elixirs that arrived";
    EXPECT_FALSE(shop.checkCollect());
}

TEST_F(Recharge, ALimitedGiftIsSoldOutAfterItsTwoPurchasesOfTheDay) {
    RechargeView& shop = open();
    ASSERT_EQ(shop.xianGouGoods().size(), 2u);
    EXPECT_EQ(shop.xianGouGoods()[kDailyCard].limitText, "A day: 2 times");
    EXPECT_EQ(shop.xianGouGoods()[kDailyCard].btnType, ShenMiShangPin::kBuy);
    EXPECT_EQ(shop.xianGouGoods()[kDailyCard].price, 6);
    for (int purchase = 0; purchase < 2; ++purchase) {
        shop.checkWetherCanPurchase(kDailyElixirs, 600, "");
        finishRequests();
        ASSERT_TRUE(rechargeNeedCallBack);
        client().onPayResult(StatConfig::PayChannel, SelectPayController::getInstance()->tradeNo().c_str(), 1, "");
        finishRequests();
    }
    EXPECT_EQ(held(kElixir), 4);
    shop.getXianGouData();
    finishRequests();
    EXPECT_EQ(shop.xianGouGoods()[kDailyCard].btnType, XianGouShangPin::kSoldOut);
    EXPECT_EQ(shop.xianGouGoods()[kDailyCard].limitText, "A day: 0 times");

    // The service says no to a third: no payment starts, and the player reads why.
    support::Told told;
    shop.checkWetherCanPurchase(kDailyElixirs, 600, "");
    finishRequests();
    told.look();
    EXPECT_FALSE(rechargeNeedCallBack);
    EXPECT_EQ(told.count("The purchase limit is reached."), 1);
}

/// A list of the limited gifts' tab, which the shop reads as it opens, for the tab's badge, and the tab reads again.
struct LimitedTabRead {
    const char* name;
    const char* path;
    bool directBuy;  ///< NEW_ZHIGOU: the direct-buy packs stand in the limited gifts' place
    bool (*cardsShow)(const RechargeView&);
};

const LimitedTabRead kLimitedTabReads[] = {
    {"LimitedGifts", "/getuserlimitgift", false,
     [](const RechargeView& shop) { return shop.xianGouGoods().size() == 2u; }},
    {"DirectBuyPacks", "/getActDirectShop", true, [](const RechargeView& shop) { return !shop.zhiGouGoods().empty(); }},
};

// A case is named by its name alone in the list of tests and in its failure.
void PrintTo(const LimitedTabRead& read, std::ostream* out) {
    *out << read.name;
}

class RechargeTabRead : public Recharge, public testing::WithParamInterface<LimitedTabRead> {};

// Where a portal's page meets only the first read, whose list the second brings, the player hears of no failure, and
// the cards show, where it told that the network erred. A read of the tab that fails with none after it is told once
// by the rule, and so is one of the direct-buy packs that the service refuses in words.
TEST_P(RechargeTabRead, ThatALaterReadListsTellsNothing) {
    const LimitedTabRead& read = GetParam();
    if (read.directBuy) modConst->NEW_ZHIGOU = 1;
    const std::string portal = "<html><body>Sign in to the hotel's network</body></html>";
    int reads = 0;
    service.setReplyFilter([&reads, &portal, &read](const std::string& path, std::string& body) {
        if (path == read.path && ++reads == 1) body = portal;
    });
    support::Told told;
    RechargeView* shop = RechargeView::getInstance();
    shop->show(true);
    finishRequests();
    ui::require(shop->view(), "btn_xianGouLiBao")->click();
    finishRequests();
    told.look();
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(read.cardsShow(*shop));
    EXPECT_THAT(told.words(), testing::IsEmpty()) << "the badge's read, whose failure the tab's list made good";

    service.setReplyFilter([&portal, &read](const std::string& path, std::string& body) {
        if (path == read.path) body = portal;
    });
    shop->getXianGouData();
    finishRequests();
    told.look();
    service.setReplyFilter({});
    EXPECT_THAT(told.words(), ElementsAre(LL("wangluocuowuqingchongshi")));
    if (!read.directBuy) return;

    support::answerWith(service, read.path, support::Answer::Refusal);
    shop->getXianGouData();
    finishRequests();
    told.look();
    support::answerNormally(service, read.path);
    EXPECT_THAT(told.words(), ElementsAre(LL("wangluocuowuqingchongshi"), support::kRefusalWords));
}

INSTANTIATE_TEST_SUITE_P(Tabs, RechargeTabRead, testing::ValuesIn(kLimitedTabReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recharge, ALimitedGiftPaidForAndNotReceivedIsCollectedOnePurchaseATap) {
    bought(kDailyElixirs, 2);
    RechargeView& shop = open();
    ASSERT_EQ(shop.xianGouGoods().size(), 2u);
    EXPECT_EQ(shop.xianGouGoods()[kDailyCard].btnType, ShenMiShangPin::kCollect);
    EXPECT_EQ(shop.dotCountXianGou(), 2);
    shop.loadXianGouLiBaoShangPinXiangQing(kDailyCard);
    ui::require(shop.view(), "view_xianGouLiBao/view_wuPinGouMai/btn_lingQu")->click();
    // The panel shows it collected until the list returns, so a second tap grants nothing.
    EXPECT_FALSE(ui::require(shop.view(), "view_xianGouLiBao/view_wuPinGouMai/btn_lingQu")->isVisible());
    finishRequests();
    EXPECT_EQ(held(kElixir), 2);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kDailyElixirs), 1);
    EXPECT_EQ(shop.dotCountXianGou(), 1);
}

TEST_F(Recharge, ADirectBuyPackPaidForIsCollectedAndReportedWithoutACountAfter) {
    modConst->NEW_ZHIGOU = 1;
    qvData->vipLv = 4;
    bought(kDailyElixirs, 1);
    RechargeView& shop = open();
    ASSERT_FALSE(shop.zhiGouGoods().empty());
    ASSERT_EQ(shop.zhiGouGoods()[0].btnType, ZhiGouShangPin::kCollect);
    // What the screen reports, before the analytics hub gives the event its fixed shape.
    std::vector<host::Properties> reported;
    engine::EventDispatcher* events = engine::EventDispatcher::getInstance();
    engine::EventListener* listener =
        events->addCustomEventListener(analytics::kEventName, [&](engine::EventCustom* event) {
            const auto* posted = static_cast<const analytics::Event*>(event->getUserData());
            if (posted && posted->name == "item_changed") reported.push_back(posted->properties);
        });
    shop.loadZhiGouLiBaoShangPinXiangQing(0);
    ui::require(shop.view(), "view_xianGouLiBao/view_wuPinGouMai/btn_lingQu")->click();
    finishRequests();
    events->removeEventListener(listener);
    EXPECT_EQ(held(kElixir), 2);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].at("gold_id"), host::Property(kDailyElixirs));
    EXPECT_EQ(reported[0].at("change_before"), host::Property(0));
    EXPECT_FALSE(reported[0].contains("change_after"));
}

TEST_F(Recharge, TheMascotCyclesTheTabsLinesAndTheCountDownKeepsItsSigns) {
    RechargeView& shop = open();
    const std::string first = text(shop, "text_zuo");
    EXPECT_EQ(first, qvData->kanbanTalk[2][1][0].content);
    for (int click = 0; click < 3; ++click) ui::require(shop.view(), "btn_kanBan")->click();
    EXPECT_EQ(text(shop, "text_zuo"), first);

    const long now = static_cast<long>(engine::Clock::nowSeconds());
    EXPECT_EQ(RechargeView::initCountDown(now + 90061), "1d 01h 01m");
    EXPECT_EQ(RechargeView::initCountDown(now + 59), "0d 00h 00m");
    EXPECT_EQ(RechargeView::initCountDown(now - 90061), "-1d -01h -01m");
}

}  // namespace
