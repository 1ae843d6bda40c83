/*
 * Plays the two gift screens inside a running game: the limited packs, which are paid for and then
 * collected, and the recommended packs, shown a page at a time. Purchases come either from counts
 * written into the service's store or from a payment confirmed in its dialog. The tests then
 * compare the cards' texts and buttons with the game's own counts of items, payments and collected
 * packs. Replies and redraws need game steps, so each action is followed by a wait before anything
 * is read.
 */
#include <gtest/gtest.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/widgets/Widgets.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RecordingSink.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/NewGiftController.h"
#include "ui/shop/PurchaseLimitGiftController.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "ui/shop/gifts/NewGiftView.h"
#include "ui/shop/gifts/PurchaseLimitGiftView.h"

namespace {

constexpr const char* kToken = "gift-screens-player";
// The limited offer: two elixirs (item row 21) twice a day. The recommended gift's packs are the catalogue's 1001,
// 1002 and 1003.
constexpr int kDailyElixirs = 2001, kElixir = 21, kPackSize = 2, kElixirPack = 1001, kIronrootPack = 1002;
/// The limited packs' card of the daily elixirs, after the week's Ironroots.
constexpr size_t kWeeklyCard = 0, kDailyCard = 1;

class GiftScreens : public support::RunningGame {
protected:
    // The base brings the game up first, then a new game starts and the player logs in under the
    // token that bought() later uses as the account's key.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken, nlohmann::json::object());
        modConst->USE_NEW_SHOPPINGMALL = 1;
        modConst->Open_addiction_prevention = 0;
    }
    // The controllers are reached through getInstance() and are not owned by the fixture, so both
    // screens are hidden, and given steps to go, while the game still runs.
    void TearDown() override {
        PurchaseLimitGiftController::getInstance()->show(false);
        NewGiftController::getInstance()->show(false);
        step(20);
        RunningGame::TearDown();
    }

    // Makes a pack count as paid without a payment: the count goes into the account's purchases in
    // the store, then the game downloads its pay record again. Without the download and the steps
    // after it, the game would still hold the old count. The number replaces the former one and is
    // not added to it.
    void bought(int goldId, int times) {
        service().withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["purchases"][std::to_string(goldId)] = times;
        });
        StatConfig::getInstance()->downloadPayRecoder(kToken);
        step(20);
    }
    template <class Controller>
    void open() {
        Controller::getInstance()->addParent(mainScene());
        Controller::getInstance()->show(true);
        step(60);
    }
    // Looks the view up at each call and dereferences it, so the screen must have been opened
    // first.
    static PurchaseLimitGiftView& limited() { return *PurchaseLimitGiftView::instance(); }
    static widgets::Widget* part(widgets::Widget* root, std::string_view path) { return widgets::require(root, path); }
    // Counts the item itself (21), not the pack that holds it (2001): one pack collected raises
    // this by 2.
    static int elixirs() { return history->getConsumeGoodNum(kElixir); }
};

TEST_F(GiftScreens, LimitedPacksThatWaitAreCollectedAllAtOnceAndOnlyOnce) {
    // Paid twice and collected never, so two packs wait and the card offers Button_lq in place of
    // Button_23.
    bought(kDailyElixirs, 2);
    open<PurchaseLimitGiftController>();
    ASSERT_EQ(limited().cards().size(), 2u);
    widgets::Widget* card = limited().cards()[kDailyCard];
    EXPECT_TRUE(part(card, "Button_lq")->isVisible());
    EXPECT_FALSE(part(card, "Button_23")->isVisible());
    EXPECT_EQ(part(card, "Text_2")->getText(), "A day:");
    EXPECT_EQ(part(card, "Text_68")->getText(), "6 yuan");
    // Each pack tells its kind and what it holds in the letters of its card, where the week's words were shrunk to fit.
    EXPECT_EQ(part(card, "Text_xiaoguo")->getText(), "Two Elixirs a day");
    EXPECT_EQ(part(limited().cards()[kWeeklyCard], "Text_xiaoguo")->getText(), "Three Ironroots a week");
    for (const widgets::Widget* shown : limited().cards()) {
        for (const char* name : {"Text_leixing", "Text_xiaoguo"}) {
            const auto* words = widgets::require<widgets::Text>(shown, name);
            EXPECT_FALSE(support::isShrunk(*words)) << words->getText();
        }
    }

    const int before = elixirs();
    play("tap Button_1\nwait 20\ntap Button_qd\nwait 40");
    // Two packs of two elixirs each: the count rises by 4 from a single confirmation.
    EXPECT_EQ(elixirs(), before + 2 * kPackSize);
    EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(kDailyElixirs), 2);
    // What waits is now nothing: two were paid and two are collected.
    EXPECT_EQ(PurchaseLimitGiftView::GetGoodsReceiveNum(kDailyElixirs), 0);
    // Both packs hold the same item, so the reward list has one row, whose number is the 4
    // expected next.
    EXPECT_EQ(part(limited().root(), "FileNode_2_0/Panel_1/ListView_10")->getChildrenCount(), 1);
    play("expect node FileNode_2_0 text 4\ntap Button_16\nwait 30");
    ASSERT_EQ(limited().cards().size(), 2u);
    EXPECT_TRUE(part(limited().cards()[kDailyCard], "Button_23")->isVisible());

    // Nothing waits now: no dialog, no request.
    play("tap Button_1\nwait 20\nexpect not Button_qd");
    // The same total as before the second tap shows that nothing was granted twice.
    EXPECT_EQ(elixirs(), before + 2 * kPackSize);
}

TEST_F(GiftScreens, OnePaidPackIsCollectedByItsCardOneAtATap) {
    bought(kDailyElixirs, 1);
    open<PurchaseLimitGiftController>();
    const int before = elixirs();
    // Created after the purchase and the opening, just before the tap, so that the one
    // item_changed expected below is the collection's.
    support::RecordingSink sink;
    play("tap Button_lq\nwait 30");
    EXPECT_EQ(elixirs(), before + kPackSize);
    // The report names the pack, not the elixir that it holds.
    ASSERT_EQ(sink.named("item_changed").size(), 1u);
    EXPECT_EQ(sink.named("item_changed")[0].at("good_name"), host::Property("Daily Elixirs"));
    EXPECT_EQ(PurchaseLimitGiftView::GetGoodsReceiveNum(kDailyElixirs), 0);
    EXPECT_TRUE(part(limited().cards().at(kDailyCard), "Button_23")->isVisible());
}

TEST_F(GiftScreens, ALimitedPackIsBoughtThroughTheMallViewAndItsLimitFalls) {
    open<PurchaseLimitGiftController>();
    const int before = elixirs();
    limited().checkWetherCanPurchase(kDailyElixirs, 600);
    // The payment's dialog has to be up before it can be confirmed; the long wait afterwards
    // covers the confirmation, the grant and the list's refresh.
    play("wait-for text \"A test payment\"\ntap Button_qd\nwait 120");
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kDailyElixirs), 1);
    // The mall view grants what it was paid for, and refreshes the list.
    EXPECT_EQ(elixirs(), before + kPackSize);
    // Two a day less the one just bought leaves 1.
    EXPECT_EQ(part(limited().cards().at(kDailyCard), "Text_2_0")->getText(), "1");
    EXPECT_FALSE(timelimitgiftbuycb);

    // Without the mall view nothing starts, and nothing is reported as started.
    modConst->USE_NEW_SHOPPINGMALL = 0;
    // Set again so that the check below speaks for the second call alone, even if the expectation
    // above failed.
    timelimitgiftbuycb = false;
    limited().checkWetherCanPurchase(kDailyElixirs, 600);
    step(30);
    EXPECT_FALSE(timelimitgiftbuycb);
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kDailyElixirs), 1);
}

// The service hears of a pack's payment after the calls that the game made later, as on a loaded machine: both gift
// screens, which ask the service again once it has confirmed the payment, show the pack bought.
TEST_F(GiftScreens, APackPaidWhileTheServiceIsSlowToHearOfItShowsBought) {
    // Set before either purchase, so both payments are reported to the service late.
    service().setFault("/setClentResult", service::Service::Fault::Slow);
    open<NewGiftController>();
    NewGiftView& gifts = *NewGiftView::instance();
    ASSERT_EQ(gifts.page(), 0);
    play("tap button_goumai\nwait-for text \"A test payment\"\ntap Button_qd\nwait 90");
    EXPECT_EQ(gifts.page(), 1) << "on the first pack left";
    // The view has moved on to the next pack, so the paid one's page is loaded again to read its
    // label.
    gifts.loadPage(0);
    EXPECT_EQ(part(gifts.root(), "Text_5_0_0")->getText(), "Bought");
    NewGiftController::getInstance()->show(false);

    open<PurchaseLimitGiftController>();
    limited().checkWetherCanPurchase(kDailyElixirs, 600);
    play("wait-for text \"A test payment\"\ntap Button_qd\nwait 90");
    EXPECT_EQ(part(limited().cards().at(kDailyCard), "Text_2_0")->getText(), "1") << "one of the day's two left";
    // One report for each of the two purchases, which shows that both went through the slowed
    // call.
    EXPECT_EQ(service().received("/setClentResult").size(), 2u);
    service().setFault("/setClentResult", service::Service::Fault::None);
}

TEST_F(GiftScreens, TheRecommendedPacksShowTheFirstNotBoughtAndMarkABoughtOne) {
    // With 1001 bought, the screen opens on page 1, where 1002 stands. Text_5_0_0 reads 12 there,
    // and the same label reads "Bought" on the page of a pack already paid.
    bought(kElixirPack, 1);
    open<NewGiftController>();
    NewGiftView& gifts = *NewGiftView::instance();
    EXPECT_EQ(gifts.page(), 1);
    EXPECT_EQ(part(gifts.root(), "Text_5_0_0")->getText(), "12");
    gifts.loadPage(0);
    EXPECT_EQ(part(gifts.root(), "Text_5_0_0")->getText(), "Bought");
    EXPECT_FALSE(part(gifts.root(), "button_goumai")->isEnabled());

    // Page 0 was loaded only to look at it and its button is disabled, so the view returns to page
    // 1 before buying.
    gifts.loadPage(1);
    play("tap button_goumai\nwait-for text \"A test payment\"\ntap Button_qd\nwait 90");
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kIronrootPack), 1);
    // Packs 1001 and 1002 are now both bought, so the first one left is on page 2.
    EXPECT_EQ(gifts.page(), 2);
    play("key back\nwait 20");
    EXPECT_FALSE(gifts.isVisible());
}

}  // namespace
