#include <gtest/gtest.h>

#include "app/JavaBridge.h"
#include "app/ScreenResponse.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/ui/Ui.h"
#include "screens/classic/store/StoreRules.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/common/KeyBackController.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

constexpr const char* kToken = "mall-view-player";
/// The sample's first charge goods: five Elixirs for 6 yuan.
constexpr int kElixirPack = 1001, kElixir = 21, kPackSize = 5, kPrice = 600;

class MallView : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        service().withStore([](service::Store& store) { store.accounts()[kToken] = service::Json::object(); });
        HttpManager::getInstance()->setToken(kToken);
        qvData->playerToken = kToken;
        modConst->USE_NEW_SHOPPINGMALL = 1;
    }

    static ShoppingMallController_yv& mall() { return *ShoppingMallController_yv::getInstance(); }
    static const QvGoodItem& elixirPack() { return *store::catalogue().getGoodItemById(kElixirPack); }
    static int elixirs() { return history->getgoodnum(kElixir); }

    /// Starts the purchase, and lets the test channel pay and the service record it.
    void buyElixirs() {
        mall().startPay(elixirPack(), kPrice);
        step(60);
    }
};

TEST_F(MallView, APaidPackIsGrantedOnceEvenWhenTheViewClosedBeforeTheResult) {
    const int before = elixirs();
    mall().startPay(elixirPack(), kPrice);
    step(2);  // the minors' check has answered and the payment began
    EXPECT_TRUE(shoppingMallNeedCallback_yv);
    ShoppingMallView::current()->remove();
    step(60);
    EXPECT_FALSE(shoppingMallNeedCallback_yv);
    EXPECT_EQ(elixirs(), before + kPackSize);
    EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(kElixirPack), 1);
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kElixirPack), 1);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirPack), 0);

    // The channel answering again, or a stray success, grants nothing more.
    payStartAlipay("account", "Elixirs", "Elixirs", chess().pendingPayId, "6.00");
    ScreenResponse stray(ResponseType::Pay);
    stray.isSuccess = true;
    mall().onPayResult(stray);
    step(60);
    EXPECT_EQ(elixirs(), before + kPackSize);
}

TEST_F(MallView, NothingIsPaidWithoutTheSwitchAnIdOrAVerification) {
    struct Case {
        const char* name;
        int newMall, withoutVerify, goodsId;
    };
    const Case cases[] = {
        {"newer mall off", 0, 1, kElixirPack},
        {"verification asked", 1, 0, kElixirPack},
        {"id past the payable ones", 1, 1, 100001},
    };
    engine::UserDefault::setBool(IdentityVerifyController::kVerifiedKey, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modConst->USE_NEW_SHOPPINGMALL = c.newMall;
        modConst->Pay_Without_Verify = c.withoutVerify;
        QvGoodItem goods = elixirPack();
        goods.id = c.goodsId;
        const int before = elixirs();
        mall().startPay(goods, kPrice);
        step(60);
        EXPECT_FALSE(shoppingMallNeedCallback_yv);
        EXPECT_EQ(elixirs(), before);
    }
    EXPECT_NE(IdentityVerifyController::current(), nullptr);
}

TEST_F(MallView, OpensOnceItsRecordsAreSyncedAndKeepsTheBackKeyUntilItsCloseButton) {
    mall().show(true);
    mall().addParent(nullptr);
    ShoppingMallViewImp* view = ShoppingMallView::current();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());
    step(30);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(fguiOn);

    play("key back");
    EXPECT_TRUE(view->isVisible());
    const int keysBefore = KeyBackController::getInstance()->viewControllerSize();
    play("tap btn_close");
    EXPECT_EQ(ShoppingMallView::current(), nullptr);
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), keysBefore - 1);
    EXPECT_FALSE(fguiOn);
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
    EXPECT_FALSE(ShoppingMallView::current()->isVisible());
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), keysBefore);
}

}  // namespace
