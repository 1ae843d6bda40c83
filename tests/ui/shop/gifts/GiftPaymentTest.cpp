/*
 * Takes a GiftPayment from the start of a purchase, through the player's check and the placing of
 * an order, to the result that settles it. The fixture hands it a wait flag and two message
 * callbacks. The tests read these beside payOrderNo() to tell a placed order from a refused one.
 * finishRequests() has to run between starting a purchase and reading an outcome that depends on
 * the service's reply.
 */
#include <gtest/gtest.h>

#include "app/ScreenResponse.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/PayResults.h"
#include "pay/QvGamePay.h"
#include "pay/SelectPayController.h"
#include "platform/engine/system/UserDefault.h"
#include "state/History.h"
#include "support/WebClientWorld.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/shop/gifts/GiftPayment.h"

namespace {

/// The sample's first charge goods: five elixirs for 6 yuan.
constexpr int kElixirs = 1001, kPriceFen = 600;

class GiftPaymentRoad : public support::WebClientWorld {
protected:
    // Verification is waived and the minors' check is on; a test that needs either the other way
    // flips it in its own body.
    GiftPaymentRoad() : WebClientWorld("modern") {
        history->InitHistory();
        modConst->Pay_Without_Verify = 1;
        modConst->Open_addiction_prevention = 1;
        qvData->addictionAccount = "minor-account";
    }
    // The flag is static and outlives the fixture, so an order left waiting by one test would
    // otherwise show as waiting in the next.
    ~GiftPaymentRoad() override { waiting = false; }

    static const QvGoodItem& elixirs() { return *qvData->gamePay->getGoodCharge()->getGoodItemById(kElixirs); }
    static ScreenResponse result(const std::string& tradeNo, bool success) {
        ScreenResponse response(ResponseType::Pay);
        response.tag = tradeNo;
        response.isSuccess = success;
        return response;
    }

    static inline bool waiting = false;
    // Declared before road, whose callbacks push into them: they are built before it and destroyed
    // after it.
    std::vector<std::string> refusals, orderErrors;
    GiftPayment road{{.waitFlag = &waiting,
                      .showRefusal = [this](const std::string& text) { refusals.push_back(text); },
                      .showOrderError = [this](const std::string& text) { orderErrors.push_back(text); }}};
};

TEST_F(GiftPaymentRoad, AnOrderIsSettledOnceAndOnlyByItsOwnSuccessfulResult) {
    int closed = 0;
    road.buy(elixirs(), kPriceFen, [&] { ++closed; });
    EXPECT_EQ(closed, 1);  // the offer closes as the check starts, before any reply
    finishRequests();
    ASSERT_TRUE(waiting);
    const std::string tradeNo = road.payOrderNo();
    ASSERT_FALSE(tradeNo.empty());

    // Another order's number, a failure of this order and an empty number must each leave the
    // order open; the matching success below proves that none of them used it up.
    EXPECT_FALSE(road.takeResult(result("someone-else", true)));
    EXPECT_FALSE(road.takeResult(result(tradeNo, false)));
    EXPECT_FALSE(road.takeResult(result("", true)));
    const std::optional<QvGoodItem> paid = road.takeResult(result(tradeNo, true));
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->id, kElixirs);
    EXPECT_TRUE(road.payOrderNo().empty());
    EXPECT_FALSE(road.takeResult(result(tradeNo, true)));
}

TEST_F(GiftPaymentRoad, TheMinorsCheckIsAskedInYuanAndItsRefusalPlacesNoOrder) {
    // Six yuan is over a five-yuan limit; read as hundredths it would pass.
    service.withStore([](service::Store& store) { store.document()["payLimits"]["minor-account"] = {{"single", 5}}; });
    road.startPay(elixirs(), kPriceFen);
    finishRequests();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find("at most 5"), std::string::npos);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(road.payOrderNo().empty());
}

TEST_F(GiftPaymentRoad, GoodsOutsideTheOrderRangeAndAnUnverifiedPlayerPlaceNoOrder) {
    // With the minors' check off, only the goods' id can stop these orders. Nothing runs between
    // startPay() and the expectations, so the error has to be reported within the call.
    modConst->Open_addiction_prevention = 0;
    for (const int id : {-1, 100001}) {
        QvGoodItem odd = elixirs();
        odd.id = id;
        road.startPay(odd, kPriceFen);
    }
    EXPECT_EQ(orderErrors.size(), 2u);
    EXPECT_FALSE(waiting);

    modConst->Pay_Without_Verify = 0;
    engine::UserDefault::setBool(IdentityVerifyController::kVerifiedKey, false);
    int closed = 0;
    road.buy(elixirs(), kPriceFen, [&] { ++closed; });
    finishRequests();
    EXPECT_EQ(closed, 0);  // the offer stays while the player verifies
    EXPECT_FALSE(waiting);
}

}  // namespace
