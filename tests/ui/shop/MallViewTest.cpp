/*
 * Drives the shopping mall inside a running game, for packs paid through the test channel, goods
 * bought with gold, a free gift, owed goods and the view's opening and closing. Purchases go to
 * the mall controller or its view, and the tests then step the game so that replies can arrive
 * before anything is checked. Three places share the outcome: the player's history holds goods and
 * gold, accountBuy counts purchases, and KQDa tells how many of them are received or still owed.
 * The order of calls matters, since a check made before the steps would read the state from before
 * the reply.
 */
#include <gtest/gtest.h>

#include "app/JavaBridge.h"
#include "app/ScreenResponse.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/ShopRecords.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/ui/Ui.h"
#include "screens/classic/store/StoreRules.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/common/KeyBackController.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

// The account's key in the service's store: the login uses it, and the collect-all test writes its
// purchases under the same key.
constexpr const char* kToken = "mall-view-player";
/// The sample's first charge goods: five Elixirs for 6 yuan.
constexpr int kElixirPack = 1001, kElixir = 21, kPackSize = 5, kPrice = 600;

class MallView : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken, nlohmann::json::object());
        // The switch must be on before a purchase starts: with it at 0, startPay leaves no payment
        // waiting and grants nothing.
        modConst->USE_NEW_SHOPPINGMALL = 1;
    }

    static ShoppingMallController_yv& mall() { return *ShoppingMallController_yv::getInstance(); }
    // The lookup's result is dereferenced unchecked, so the sample catalogue must hold this pack.
    static const QvGoodItem& elixirPack() { return *store::catalogue().getGoodItemById(kElixirPack); }
    static int elixirs() { return history->getgoodnum(kElixir); }

    /// Starts the purchase, and lets the test channel pay once asked and the service record it.
    void buyElixirs() {
        // startPay only begins the purchase. The channel's question has to be answered next, and
        // the steps after it give the result time to be recorded and granted.
        mall().startPay(elixirPack(), kPrice);
        answerThePayment();
        step(60);
    }

    /// OK to the test channel's question, which stands in for the phone's payment sheet.
    void answerThePayment() { play("wait-for text \"A test payment\"\nwait 10\ntap Button_qd"); }
};

TEST_F(MallView, APaidPackIsGrantedOnceEvenWhenTheViewClosedBeforeTheResult) {
    const int before = elixirs();
    mall().startPay(elixirPack(), kPrice);
    step(2);  // the minors' check has answered and the payment began
    // The flag is up exactly while a payment waits for its result, so it shows that the view is
    // removed in the middle of a purchase.
    EXPECT_TRUE(shoppingMallNeedCallback_yv);
    ShoppingMallView::current()->remove();
    answerThePayment();
    step(60);
    EXPECT_FALSE(shoppingMallNeedCallback_yv);
    EXPECT_EQ(elixirs(), before + kPackSize);
    // One purchase paid and one received leave nothing owed; if the grant were not counted as
    // received, the same pack could be collected again.
    EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(kElixirPack), 1);
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kElixirPack), 1);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirPack), 0);

    // The channel answering again, or a stray success, grants nothing more.
    payStartAlipay("account", "Elixirs", "Elixirs", chess().pendingPayId, "6.00");
    // This success comes with no payment waiting, the flag being down already, so it must not
    // count as a second purchase.
    ScreenResponse stray(ResponseType::Pay);
    stray.isSuccess = true;
    mall().onPayResult(stray);
    step(60);
    EXPECT_EQ(elixirs(), before + kPackSize);
}

/// The buy panel's count: its maximum is the least of what the gold pays for, the purchases left and the most at once.
TEST_F(MallView, TheBuyPanelKeepsTheCountWithinGoldLimitsAndTheMostAtOnce) {
    // As the cases show, rebuy 0 allows one purchase, a negative value that many in all, 1 any
    // number, and 2 none. A onceMost of 0 leaves the cap at 99: 1000 gold at 4 each would pay for
    // 250, and the maximum is still 99. The first count is 1, or 0 where the maximum is 0.
    struct Case {
        const char* name;
        int rebuy, onceMost, boughtBefore, price, gold;
        int most, first;
        std::string left;
    };
    const Case cases[] = {
        {"once, never bought", 0, 0, 0, 100, 1000, 1, 1, "1"},
        {"once, bought", 0, 0, 1, 100, 1000, 0, 0, "1"},
        {"five in all, two bought", -5, 0, 2, 100, 1000, 3, 1, "3"},
        {"any number, at most 99 at once", 1, 0, 0, 4, 1000, 99, 1, "99999"},
        {"any number, at most 5 at once, gold for 3", 1, 5, 0, 100, 300, 3, 1, "99999"},
        {"too dear", 1, 0, 0, 100, 50, 0, 0, "99999"},
        {"a rebuy of 2 blocks", 2, 0, 0, 100, 1000, 0, 0, "0"},
    };
    ShoppingMallViewImp* view = ShoppingMallView::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that the changes below leave the sample's own row as it was; the card given
        // to the view points at this copy, which lives to the end of the round.
        GoldMall goods = qvData->dicGoldMall[1];
        goods.gold_id = 900;
        goods.rebuy = c.rebuy;
        goods.oncebuymax = c.onceMost;
        goods.price = c.price;
        goods.promotion = 1;
        // The cases share one id, so the count is set anew each time; otherwise the purchases of
        // one case would carry over into the next.
        qvData->accountBuy->SetPayTimes(goods.gold_id, c.boughtBefore);
        history->SetGold(c.gold);
        view->onGoldMallBuyClick(
            GoldMallGood{&qvData->dicItem[goods.good_id], HistoryGood(goods.good_id, 1), &goods, 0});
        EXPECT_EQ(view->getEncryptMaxNum(), c.most);
        EXPECT_EQ(view->getBuyNum(), c.first);
        EXPECT_EQ(ui::require<ui::Text>(view->component(), "text_leftGoodNum")->getText(), c.left);
        // One above the maximum must fall back to the maximum, also where that is 0.
        view->setBuyNum(c.most + 1);
        EXPECT_EQ(view->getBuyNum(), c.most);
    }
}

TEST_F(MallView, TheKeyboardTypesDigitsAndDeletes) {
    ShoppingMallViewImp* view = ShoppingMallView::getInstance();
    history->SetGold(1000);
    const GoldMall& elixir = qvData->dicGoldMall[1];
    view->onGoldMallBuyClick(
        GoldMallGood{&qvData->dicItem[elixir.good_id], HistoryGood(elixir.good_id, 1), &elixir, 0});
    view->setKeyboard();
    // The order of the keys matters: the delete has to act on a count that was already clamped,
    // which turns 50 into 5 and not 120 into 12.
    for (const char* key : {"btn_key2", "btn_key0", "btn_keyDel", "btn_key4"}) {
        ui::require<ui::Object>(view->component(), key)->emit(widgets::EventType::Click);
    }
    // 1, then 12 and 120 (more than the gold pays for), 5, 54, clamped to the 50 that 1000 gold buys.
    EXPECT_EQ(view->getBuyNum(), 50);
    EXPECT_EQ(ui::require<ui::Text>(view->component(), "text_coastNum")->getText(), "1000");
}

/// The service sells only what its own row allows, at its own price, and a refusal changes nothing.
TEST_F(MallView, TheServiceChargesItsOwnPriceAndRefusesPastTheLimits) {
    ShoppingMallViewImp* view = ShoppingMallView::getInstance();
    const GoldMall& elixir = qvData->dicGoldMall[1];
    const int gold = history->GetGold();
    view->buyShopItem(elixir, elixir.gold_id, 3);
    step(30);
    EXPECT_EQ(history->GetGold(), gold - 3 * elixir.price);
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(elixir.gold_id), 3);
    // Goods bought with gold are received with the purchase, so none of the three is left to
    // collect.
    EXPECT_EQ(KQDa::getGoodsReceiveNum(elixir.gold_id), 0);

    // No goods, and two counts above the 99 that may be bought at once. Gold and purchases are
    // compared with the figures after the first purchase, so a charge without a grant would show
    // too.
    for (int count : {0, 100, 1000}) {
        SCOPED_TRACE(count);
        view->buyShopItem(elixir, elixir.gold_id, count);
        step(30);
        EXPECT_EQ(history->GetGold(), gold - 3 * elixir.price);
        EXPECT_EQ(qvData->accountBuy->GetPayTimes(elixir.gold_id), 3);
    }
}

TEST_F(MallView, TheSecretShopsGiftIsClaimedOnceAndPaidGoodsAreCollectedOneByOne) {
    constexpr int kHerb = 20, kSpringWater = 22;  // the Traveller's Pack: five herbs and two waters
    ASSERT_EQ(qvData->dicItem[kHerb].name, "Healing Herb");
    mall().show(true);
    mall().addParent(nullptr);
    step(30);
    play("tap text \"Secret Pouch\"\nwait-for text \"Traveller's Pack\"");
    // Counted after the mall has opened and before the claim, so that the differences below come
    // from the gift alone.
    const int herbs = history->getgoodnum(kHerb), waters = history->getgoodnum(kSpringWater);
    ShoppingMallViewImp* view = ShoppingMallView::current();
    ASSERT_EQ(view->secretGoods().front().kind, SecretMallGood::kGift);

    // A download that rebuilds the cards while the dialog is open leaves the claim bound to its gift.
    play("tap item_secretGood[0]/btn_lingqu\nwait-for Button_qd");
    view->downloadExchangeGift();
    play("wait 30\ntap Button_qd\nwait 30");
    EXPECT_EQ(history->getgoodnum(kHerb), herbs + 5);
    EXPECT_EQ(history->getgoodnum(kSpringWater), waters + 2);
    // The claimed gift has left the front of the list, where a charge card now stands, so it
    // cannot be claimed a second time from there.
    EXPECT_EQ(view->secretGoods().front().kind, SecretMallGood::kCharge);

    // A paid pack that waits comes first, and each collect takes one.
    qvData->accountBuy->SetPayTimes(kElixirPack, KQDa::getGoodReceiveBeforeNum(kElixirPack) + 2);
    view->refreshSecretShopList();
    step(2);
    const int elixirs = history->getgoodnum(kElixir);
    ASSERT_EQ(view->secretGoods().front().chargeId, kElixirPack);
    play("tap item_secretGood[0]/btn_lingqu\nwait 5");
    EXPECT_EQ(history->getgoodnum(kElixir), elixirs + kPackSize);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirPack), 1);
}

TEST_F(MallView, NothingIsPaidWithoutTheSwitchAnIdOrAVerification) {
    struct Case {
        const char* name;
        int newMall, withoutVerify, goodsId;
    };
    // Each case has one thing in the way and the rest in order, so that no other check can explain
    // why nothing was paid.
    const Case cases[] = {
        {"newer mall off", 0, 1, kElixirPack},
        {"verification asked", 1, 0, kElixirPack},
        {"id past the payable ones", 1, 1, 100001},
    };
    // The player must count as unverified, or the second case would have no reason to ask for a
    // verification.
    engine::UserDefault::setBool(IdentityVerifyController::kVerifiedKey, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modConst->USE_NEW_SHOPPINGMALL = c.newMall;
        modConst->Pay_Without_Verify = c.withoutVerify;
        // A copy, since the last case changes the id and the catalogue's own pack must keep its
        // own.
        QvGoodItem goods = elixirPack();
        goods.id = c.goodsId;
        const int before = elixirs();
        mall().startPay(goods, kPrice);
        step(60);
        EXPECT_FALSE(shoppingMallNeedCallback_yv);
        EXPECT_EQ(elixirs(), before);
    }
    // The second case put this screen up, and it is still there after the loop.
    EXPECT_NE(IdentityVerifyController::current(), nullptr);
}

TEST_F(MallView, OpensOnceItsRecordsAreSyncedAndKeepsTheBackKeyUntilItsCloseButton) {
    mall().show(true);
    mall().addParent(nullptr);
    ShoppingMallViewImp* view = ShoppingMallView::current();
    ASSERT_NE(view, nullptr);
    // The view exists as soon as the mall is shown but stays hidden until the sync has answered.
    EXPECT_FALSE(view->isVisible());
    step(30);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(fguiOn);

    play("key back");
    EXPECT_TRUE(view->isVisible());
    // Read while the mall still holds the back key, which is why closing it must bring the count
    // down by exactly one.
    const int keysBefore = KeyBackController::getInstance()->viewControllerSize();
    // A second sync still on its way when the mall closes leaves the back key to the game.
    mall().show(true);
    ui::require<ui::Object>(view->component(), "btn_close")->emit(widgets::EventType::Click);
    // These steps give the second sync time to answer after the close; it must neither bring the
    // view back nor take the back key again.
    step(30);
    EXPECT_EQ(ShoppingMallView::current(), nullptr);
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), keysBefore - 1);
    EXPECT_FALSE(fguiOn);
}

TEST_F(MallView, CollectAllGrantsWhatIsOwedOnceAndListsItEvenWhenTheViewClosesFirst) {
    // Goods and items are numbered apart: goods 21 bring five of item 20, while item 21 is the
    // elixir of the tests above.
    constexpr int kHerbGoods = 21, kHerb = 20, kHerbsInOne = 5;
    for (const bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "closed before the reply" : "open at the reply");
        // A new game for each round, so that the second does not start with the first one's herbs
        // and receipts.
        startNewGame();
        // Bought on another device, none received yet.
        service().withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["purchases"][std::to_string(kHerbGoods)] = 3;
            service::RowsForTests(store).accounts()[kToken]["receivedGoods"][std::to_string(kHerbGoods)] = 0;
        });
        mall().show(true);
        mall().addParent(nullptr);
        step(30);
        ShoppingMallViewImp* view = ShoppingMallView::current();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(ui::require<ui::Object>(view->component(), "btn_collectAll")->isVisible());
        // Three bought less none received: the sync has brought the service's counts into the
        // game.
        ASSERT_EQ(KQDa::getGoodsReceiveNum(kHerbGoods), 3);
        const int herbs = history->getgoodnum(kHerb);

        // Cancelling sends nothing.
        view->onCollectAllClick();
        auto* confirm = ui::require<ui::Component>(view->component(), "view_confirm");
        ASSERT_TRUE(confirm->isVisible());
        ui::require<ui::Object>(confirm, "btn_cancel")->emit(widgets::EventType::Click);
        step(30);
        EXPECT_FALSE(confirm->isVisible());
        EXPECT_EQ(history->getgoodnum(kHerb), herbs);

        // The confirm panel opens a second time here, since cancelling closed it without using up
        // what is owed.
        view->onCollectAllClick();
        ui::require<ui::Object>(confirm, "btn_confirm")->emit(widgets::EventType::Click);
        view->onCollectAllConfirm();  // a second send before the reply grants nothing more
        if (closeFirst) view->remove();
        step(60);
        // Three owed at five herbs each make 15; two sends that both granted would make 30.
        EXPECT_EQ(history->getgoodnum(kHerb), herbs + 3 * kHerbsInOne);
        EXPECT_EQ(KQDa::getGoodsReceiveNum(kHerbGoods), 0);
        // With the view removed there is no result list to look at, only the goods granted above.
        if (closeFirst) continue;
        EXPECT_TRUE(ui::require<ui::Object>(view->component(), "view_collectResult")->isVisible());
        EXPECT_EQ(view->collectedGoods(), (std::vector<CollectResult>{{kHerb, 3 * kHerbsInOne}}));
        // Removed so that the next round opens a view of its own.
        view->remove();
    }
}

// A supply's tag on the gold mall's cards names its amount beside its kind, whole within the tag.
TEST_F(MallView, ASuppliesCardNamesItsAmountBesideItsKind) {
    constexpr float kTagPadding = 4;
    mall().show(true);
    mall().addParent(nullptr);
    step(30);
    const engine::Node* view = ShoppingMallView::current();
    const std::vector<const widgets::Text*> tags =
        support::textsReading(view, {"HP +50", "HP + Full", "MP +30", "Power +4"});
    ASSERT_EQ(tags.size(), 4u);
    for (const widgets::Text* tag : tags)
        EXPECT_LE(engine::TextLayout::of(tag->getText(), tag->getStyle()).size.width + kTagPadding,
                  tag->getContentSize().width)
            << tag->getText();
    // No tag may read the bare kind, which would mean that an amount was dropped.
    EXPECT_TRUE(support::textsReading(view, {"HP +", "MP +"}).empty());
    shot("mall-view-tags");
}

TEST_F(MallView, CollectedCountsAreCutShortFromTenThousand) {
    // 9999 is the last count written out in full.
    EXPECT_EQ(ShoppingMallViewImp::collectedCountText(9999), "9999");
    EXPECT_EQ(ShoppingMallViewImp::collectedCountText(10000), "9999+");
}

class OfflineMallView : public support::RunningGame {
protected:
    OfflineMallView() : RunningGame(Setup{.noService = true}) {}
};

TEST_F(OfflineMallView, AFailedSyncClosesTheMallAndGivesBackTheBackKey) {
    startNewGame();
    modConst->USE_NEW_SHOPPINGMALL = 1;
    ShoppingMallController_yv& mall = *ShoppingMallController_yv::getInstance();
    const int keysBefore = KeyBackController::getInstance()->viewControllerSize();
    mall.show(true);
    step(30);
    // Unlike after the close button, the view object is still there after a failed sync, only
    // hidden.
    EXPECT_FALSE(ShoppingMallView::current()->isVisible());
    // The count was read before the mall was shown, so an equal count means that a failed opening
    // leaves no hold on the back key.
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), keysBefore);
}

}  // namespace
