/*
 * Takes one purchase through the running game and its test channel, from the order to the credited
 * goods, and watches the log for the player's token meanwhile.
 */
#include "app/JavaBridge.h"
#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "pay/SelectPayController.h"
#include "service/Service.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"

namespace {

using TestChannelTest = support::RunningGame;

TEST_F(TestChannelTest, APurchaseGoesThroughAndNoTokenIsLogged) {
    constexpr const char* kToken = "a-token-to-keep-quiet";
    constexpr int kElixirs = 1001;
    startNewGame();
    service().withStore(
        [](service::Store& store) { service::RowsForTests(store).accounts()[kToken] = service::Json::object(); });
    HttpManager::getInstance()->setToken(kToken);
    qvData->playerToken = kToken;

    // Capturing begins before the order and ends after the goods have arrived, so that the whole
    // purchase is covered.
    testing::internal::CaptureStderr();
    std::string orderNo;
    SelectPayController::getInstance()->startPay(orderNo, kElixirs, "charge1", false, -1);
    // The order dialog closes before the channel answers, and the channel answers twice.
    SelectPayController::getInstance()->show(false);
    // Gives the order time to be answered, as the channel is then handed the pendingPayId.
    step(60);
    payStartAlipay("account", "Elixirs", "Elixirs", chess().pendingPayId, "6.00");
    step(2);
    play("tap Button_qd");
    step(60);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 1);
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(kElixirs), 1);
    EXPECT_FALSE(qvData->checkFailRecord());
    // An empty log would pass the search for the token without proving anything.
    EXPECT_NE(log, "");
    EXPECT_EQ(log.find(kToken), log.npos);
}

}  // namespace
