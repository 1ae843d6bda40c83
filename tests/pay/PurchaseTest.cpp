/*
 * Plays a payment from the order through the channel's answer to the credited goods, against a
 * service that the tests can stop, damage or script. order() opens the order, finishRequests()
 * lets the answers come in, and onPayResult() stands for the channel. The results are then read on
 * three sides: the ledger and the goods count in the game, the screens' hooks, and the service's
 * own store. The trade number is read after the order's requests have finished, and a test that
 * calls reload() sets the player's token again before it goes on.
 */
#include <thread>

#include "app/Localization.h"
#include "net/AntiAddiction.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "net/PaymentReports.h"
#include "pay/QvAccountBuy.h"
#include "pay/SelectPayController.h"
#include "platform/host/DesktopHost.h"
#include "play/Nodes.h"
#include "service/Ledger.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/WebClientWorld.h"

namespace {

using Fault = service::Service::Fault;
using Outcomes = std::vector<bool>;

constexpr int kElixirs = 1001, kHerbs = 21, kDawnbrand = 11;

class PurchaseTest : public support::WebClientWorld {
protected:
    using WebClientWorld::WebClientWorld;

    // Goes through qvData on each call and keeps no reference, so that a test reads the account
    // that is there after a reload().
    static QvAccountBuy& ledger() { return *qvData->accountBuy; }

    /// The caller's order text is gone by the time the server answers.
    static void order() {
        std::string orderNo;
        SelectPayController::getInstance()->setGoldNumAndGoldId(5, kElixirs);
        // A failed ASSERT leaves only order(), not the test that called it, so the steps after it
        // still run. The last argument is the price: -1 names none, while the test of an unlisted
        // price passes 1 fen.
        ASSERT_TRUE(SelectPayController::getInstance()->startPay(orderNo, kElixirs, "charge1", false, -1));
    }
};

TEST_F(PurchaseTest, APaymentCountsOnceWithNoScreenAndSurvivesARestart) {
    order();
    finishRequests();
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    // The channel answers twice and from a thread of its own, so the result has to find its way to
    // the main thread. The join comes before finishRequests() so that both answers are in by then;
    // it also keeps payId, captured by reference, alive for the thread.
    std::thread([&] {
        for (int i = 0; i < 2; ++i) client().onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    }).join();
    finishRequests();

    // Two answers for one trade number give a single outcome, and one lot of goods.
    EXPECT_EQ(outcomes(ResponseType::Pay), Outcomes{true});
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 1);
    EXPECT_EQ(ledger().GetFailRecordSize(), 0);

    // With every path failing, the download below brings nothing, so the count of 1 after the
    // reload can come only from what the game stored itself.
    service.setFault("*", Fault::ServerError);
    reload();
    qvData->playerToken = kToken;
    client().downloadPayRecoder(kToken);
    finishRequests();
    EXPECT_EQ(ledger().GetPayTimes(kElixirs), 1);
}

// The channel takes the money and the service is gone before the game's report of it: the game keeps the report,
// says that the payment waits, and makes it again as it starts once more, whereupon the goods wait to be collected and
// the player hears what arrived. The service credits the order once, however often it hears of it.
TEST_F(PurchaseTest, APaymentReportedWhileTheServiceIsDownIsCreditedOnceAfterARestart) {
    order();
    finishRequests();
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    // Taken while the service still runs, as restart() needs its port again: the digits after the
    // last colon, so an address ending in ":8080" gives 8080.
    const std::string address = service.address();
    service.stop();
    client().onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    finishRequests();
    EXPECT_EQ(payment_reports::waiting(), 1);
    EXPECT_NE(play::findText(LL("pay_waits_confirmation")), nullptr);

    // Counts in the service's store and not in the game, so that a double credit shows even where
    // the game's own ledger would hide it.
    const auto purchases = [this] {
        int times = 0;
        service.withStore([&](service::Store& store) {
            times = service::purchasesOf(service::RowsForTests(store).accounts()[kToken], kElixirs);
        });
        return times;
    };
    // The first call finds the service stopped already, the second finds it running; both bring it
    // back on the old port, where the game looks for it. The ASSERT inside leaves only the lambda.
    const auto restart = [&] {
        service.stop();
        ASSERT_TRUE(service.start(std::stoi(address.substr(address.rfind(':') + 1))));
        reload();
        qvData->playerToken = kToken;
        // As the start does once the stored token is accepted.
        payment_reports::resend();
        client().downloadPayRecoder(kToken);
        finishRequests();
    };
    restart();
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(payment_reports::waiting(), 0);
    EXPECT_EQ(ledger().GetPayTimes(kElixirs), 1);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 1) << "the elixirs wait to be collected";
    EXPECT_NE(play::findText("The service has confirmed your payment for Elixir x5."), nullptr);

    // Reported again, as a copy of the game's folder from before would: nothing more.
    payment_reports::report(payId, kElixirs);
    finishRequests();
    // Taken after the repeated report has arrived, so that it is part of the count. A report still
    // kept by the game would be sent by the resend() in restart() and make the number grow. The
    // comparison relies on the service's list of calls lasting through its stop and start.
    const size_t reports = service.received("/setClentResult").size();
    restart();
    EXPECT_EQ(service.received("/setClentResult").size(), reports) << "a second start reports nothing";
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(ledger().GetPayTimes(kElixirs), 1);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 1);
}

TEST_F(PurchaseTest, APriceThatThePayCatalogueDoesNotListIsRefusedAndCountsNothing) {
    std::string orderNo;
    SelectPayController::getInstance()->setGoldNumAndGoldId(5, kElixirs);
    // startPay() accepts the price of 1 fen; the refusal shows only afterwards, in goods that stay
    // at 0 and in an account without purchases.
    ASSERT_TRUE(SelectPayController::getInstance()->startPay(orderNo, kElixirs, "charge1", false, 1));
    finishRequests();
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    client().onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    finishRequests();
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirs), 0);
    service.withStore([](service::Store& store) {
        EXPECT_FALSE(service::RowsForTests(store).accounts()[kToken].contains("purchases"))
            << "the service books nothing at one fen";
    });
}

TEST_F(PurchaseTest, EveryWaitingScreenHearsItsResultOnceEvenWithoutAScreen) {
    std::vector<std::string> heard, recorded;
    // The hooks outlive this test and capture its local vectors by reference, so they must be
    // emptied before it ends. The checks in between are EXPECTs, which do not return early, so
    // that the last line is always reached.
    payResultHooks().recharge = [&](const ScreenResponse& result) {
        heard.push_back("recharge " + result.tag + (result.isSuccess ? " paid" : " failed"));
    };
    payResultHooks().monthCard = [&](const ScreenResponse&) { heard.push_back("month card"); };
    payResultHooks().updatePayId = [&](const std::string& payId) { recorded.push_back(payId); };
    rechargeNeedCallBack = monthCardNeedCallback = popGiftNeedCallBack = true;

    order();
    finishRequests();
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    // The second answer must add nothing: each list holds its entries once, and all three flags
    // are down at the end.
    for (int i = 0; i < 2; ++i) client().onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    finishRequests();
    // The pop-up gifts have no hook yet: their flag is lowered all the same.
    EXPECT_EQ(heard, (std::vector<std::string>{"recharge " + payId + " paid", "month card"}));
    EXPECT_EQ(recorded, std::vector<std::string>{payId});
    EXPECT_FALSE(rechargeNeedCallBack || monthCardNeedCallback || popGiftNeedCallBack);

    payResultHooks() = {};
}

TEST_F(PurchaseTest, TheAntiAddictionServiceLetsAnAdultPayAndSaysWhyAMinorMayNot) {
    // After a login the reports name the player's token, which the service keeps figures for.
    qvData->addictionAccount = kToken;
    std::vector<std::string> answers;
    // Takes the price in fen, while the request carries yuan with six decimals: 600 becomes
    // "money=6.000000". Each call adds at most one answer, the reason standing for a refusal.
    const auto ask = [&](int fen) {
        anti_addiction::canPay(
            fen, anti_addiction::kRechargeShop, [&] { answers.push_back("yes"); },
            [&](const std::string& reason) { answers.push_back(reason); });
        finishRequests();
    };
    ask(600);
    service.withStore([](service::Store& store) {
        // The limits are in yuan. 6000 fen are 60 yuan, over the 50 allowed at once; 3000 fen
        // pass; the same again is refused by the month, where 6 + 30 + 30 = 66 with the first 6
        // yuan goes past 60.
        store.document()["payLimits"][kToken] = {{"single", 50}, {"monthly", 60}};
    });
    ask(6000);
    ask(3000);
    ask(3000);
    EXPECT_EQ(answers, (std::vector<std::string>{"yes", "A minor may pay at most 50 yuan at once.", "yes",
                                                 "A minor may pay at most 60 yuan a month."}));
    EXPECT_TRUE(anti_addiction::canPayForm(600, anti_addiction::kRechargeShop)
                    .body()
                    .starts_with("money=6.000000&account=" + std::string(kToken) + "&package="));

    // An unreadable answer calls neither callback, so the four answers stay four.
    service.setFault("/addiction_prevention/canPay", Fault::Garbage);
    ask(100);
    EXPECT_EQ(answers.size(), 4u);
}

// Each shop asks and reads the check as it was written: with the player's token in front or not, and with its own
// reading of an answer whose "code" or "msg" is missing or of another type. "-" is an answer dropped, which the check
// tells in the network's words; a refusal without words is told as a purchase not allowed now.
TEST_F(PurchaseTest, EachShopAsksForTheMinorsCheckAndReadsItsAnswerInItsOwnWay) {
    using namespace anti_addiction;
    qvData->addictionAccount = "young";
    const struct {
        const char* name;
        Manner manner;
    } shops[] = {{"recharge shop", kRechargeShop}, {"gift offers", kGiftOffers}, {"treasure hunt", kTreasureHunt},
                 {"mall view", kMallView},         {"daily tasks", kDailyTasks}, {"welfare funds", kWelfareFunds}};
    // One column for each reading. A code of 1.9 shows the difference: the strict reading drops
    // it, the other two take it as 1 and let the player pay. A code of "1" in quotes is dropped by
    // the first two, and the loose one takes it as a refusal, not as a 1.
    const struct {
        const char* answer;
        const char* strict;
        const char* converted;
        const char* loose;
    } cases[] = {
        {R"({"code": 1, "msg": ""})", "yes", "yes", "yes"},
        {R"({"code": 0, "msg": "Not now."})", "Not now.", "Not now.", "Not now."},
        {R"({"msg": "Not now."})", "-", "Not now.", "Not now."},
        {R"({"code": true})", "-", "yes", "yes"},
        {R"({"code": 1.9, "msg": ""})", "-", "yes", "yes"},
        {R"({"code": "1", "msg": "Not now."})", "-", "-", "Not now."},
        {R"({"code": 0, "msg": 5})", "-", "5", "5"},
        {R"({"code": 0, "msg": ["Not now."]})", "-", "-", "no words"},
        {R"(["code", 1])", "-", "-", "-"},
    };
    for (const auto& [name, manner] : shops) {
        for (const auto& [answer, strict, converted, loose] : cases) {
            service.setHandler("/addiction_prevention/canPay",
                               [answer](service::Call&) { return service::Reply(service::Json::parse(answer)); });
            // Set afresh for each case, so that "-" is left standing exactly when neither callback
            // has run.
            std::string heard = "-";
            canPay(
                600, manner, [&] { heard = "yes"; }, [&](const std::string& reason) { heard = reason; });
            finishRequests();
            const char* expected = manner.reading == Reading::Strict      ? strict
                                   : manner.reading == Reading::Converted ? converted
                                                                          : loose;
            // "no words" is only a mark in the table, exchanged here for the localized text. The
            // string_view makes the comparison one of characters and not of pointers.
            EXPECT_EQ(heard, std::string_view(expected) == "no words" ? LL("pay_not_allowed") : expected)
                << name << ": " << answer;
        }
        // The last call received is this shop's own, as its cases have just run.
        const std::string body = service.received("/addiction_prevention/canPay").back().body;
        EXPECT_EQ(body.starts_with("playerToken="), manner.playerToken) << name;
        EXPECT_NE(body.find("money=6.000000&account=young&package="), std::string::npos) << name;
    }
    service.setHandler("/addiction_prevention/canPay", {});
}

TEST_F(PurchaseTest, AnOrderThatTheServerDidNotRecordIsNotPaid) {
    // The order itself still starts, since the unreadable answer comes later. No channel result is
    // played here: the failed outcome comes from the order's recording alone.
    service.setFault("/recordpayinfo2017", Fault::Garbage);
    order();
    finishRequests();
    EXPECT_EQ(outcomes(ResponseType::Pay), Outcomes{false});
    EXPECT_TRUE(service.received("/setClentResult").empty());

    reload();
    qvData->playerToken = kToken;
    // The failed order outlasts the reload as one record. resend() clears it without crediting the
    // elixirs, so the list is not asked about them again.
    ASSERT_EQ(ledger().GetFailRecordSize(), 1);
    payment_reports::resend();
    finishRequests();
    EXPECT_EQ(ledger().GetFailRecordSize(), 0);
    EXPECT_FALSE(ledger().isBuy(kElixirs));
}

TEST_F(PurchaseTest, ADamagedPayRecordTakesNothingAway) {
    client().buyShopItem(kHerbs);
    finishRequests();
    client().downloadPayRecoder(kToken);
    finishRequests();
    // The outer answer is sound and has code 1; only the text in "info" lacks its closing brace.
    // The damage thus shows only after the code has been accepted, and the gold of 490 and the one
    // purchase from the good download must stand.
    service.setHandler("/Download", [](service::Call&) {
        return service::Json{{"code", 1}, {"info", R"({"buy_list": [3]})"}};
    });
    client().downloadPayRecoder(kToken);
    finishRequests();
    EXPECT_EQ(outcomes(ResponseType::PayDownLoad), (Outcomes{true, false}));
    EXPECT_EQ(ledger().GetGoldNum(), 490);
    EXPECT_EQ(ledger().GetPayTimes(kHerbs), 1);
}

TEST_F(PurchaseTest, TheDownloadedGoldOutlastsTheNextSave) {
    history->SetGold(999999);  // as a damaged reply may leave it
    client().downloadPayRecoder(kToken);
    finishRequests();
    EXPECT_EQ(history->GetGold(), 500);
    // The save must carry the downloaded 500 into the ledger, not the 999999 from before.
    ASSERT_TRUE(history->SaveHistory(1));
    EXPECT_EQ(ledger().GetGoldNum(), 500);
}

TEST_F(PurchaseTest, ThePayRecordsOfAChannelAccountBringItsToken) {
    for (const bool channel : {false, true}) {
        host::DesktopHost::metadata["NET_SDK"] = channel ? "1" : "0";
        // Set in both rounds, so that NET_SDK alone decides whether the request ends with the
        // token.
        HttpManager::getInstance()->channel.qdToken = "of-the-channel";
        client().downloadPayRecoder(kToken);
        finishRequests();
        EXPECT_EQ(service.received("/Download").back().body.ends_with("&qdToken=of-the-channel"), channel);
    }
    EXPECT_EQ(outcomes(ResponseType::PayDownLoad), (Outcomes{true, true}));
}

// The list comes before the claim, as on every screen: once the service has passed the gift, only a list that names
// the claim offers it again.
TEST_F(PurchaseTest, AGiftIsRedeemedOnce) {
    client().downloadExchangeGift();
    finishRequests();
    client().exchangeGift(1);
    finishRequests();
    EXPECT_EQ(ledger().GetExGiftTimes(1), 1);
    // Completing the claim counts the gift as used. The second claim then fails, and the count
    // stays 1 after the download.
    client().exchangeGiftComplete(1);
    finishRequests();
    client().exchangeGift(1);
    client().downloadPayRecoder(kToken);
    finishRequests();
    EXPECT_EQ(outcomes(ResponseType::ExchangeGift2), (Outcomes{true, false}));
    EXPECT_EQ(ledger().GetExGiftUsed(1), 1);
}

class EncryptedEditionTest : public PurchaseTest {
protected:
    // Chooses another world for the same helpers, through the constructor that PurchaseTest
    // inherits.
    EncryptedEditionTest() : PurchaseTest("modern") {}
};

TEST_F(EncryptedEditionTest, TheMallSellsOnlyWhatTheGoldCovers) {
    // The first purchase leaves 200 gold, too little for a second. The download afterwards brings
    // the service's own figures to check.
    for (int i = 0; i < 2; ++i) {
        client().buyShopItem(kDawnbrand);
        finishRequests();
    }
    client().downloadPayRecoder(kToken);
    finishRequests();
    EXPECT_EQ(ledger().GetPayTimes(kDawnbrand), 1);
    EXPECT_EQ(ledger().GetGoldNum(), 200);
}

}  // namespace
