#include "net/GoodsReceipt.h"

#include "core/ChessMD5.h"
#include "net/FormPost.h"
#include "net/OwedReceipts.h"
#include "platform/engine/input/EventDispatcher.h"
#include "service/Ledger.h"
#include "state/History.h"
#include "support/RecordingSink.h"
#include "support/RowsForTests.h"
#include "support/StandInAnswers.h"
#include "support/WebClientWorld.h"

namespace {

using namespace support::sample;
using Fault = service::Service::Fault;

constexpr int kGoldId = 7001;

class GoodsReceiptTest : public support::WebClientWorld {
protected:
    GoodsReceiptTest() {
        history->InitHistory();
        qvData->dicGoldMall.push_back({.gold_id = kGoldId, .good_id = kHerb, .num = 5});
        row = qvData->dicGoldMall.findIf([](const GoldMall& goods) { return goods.gold_id == kGoldId; });
        engine::EventDispatcher::getInstance()->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent);
    }
    ~GoodsReceiptTest() override { engine::EventDispatcher::getInstance()->removeAllEventListeners(); }

    void owe(int count) {
        service.withStore([&](service::Store& store) {
            service::oweGoods(service::RowsForTests(store).accounts()[kToken], kGoldId, count);
        });
    }

    /// Sends the receipt and says whether its callback heard of a grant.
    bool receive(GoodsReceipt receipt) {
        bool granted = false;
        receipt.goods = row;
        receipt.send([&](bool ok) { granted = ok; });
        finishRequests();
        return granted;
    }

    const GoldMall* row = nullptr;
    support::RecordingSink sink;
};

TEST_F(GoodsReceiptTest, TheFormHasTheServicesFieldsInOrderAndIsSigned) {
    const std::string fields = "qvid=" + std::string(client().getAccountName()) +
                               "&packageName=" + online::packageName() + "&imei=&gameToken=" + qvData->playerToken +
                               "&platform=" + std::to_string(qvData->getPlatform()) + "&itemID=7&getNum=1&surplusNum=2";
    EXPECT_EQ(GoodsReceipt::form(7, 1, 2).body(),
              "playerToken=" + qvData->getVerifyToken() + "&" + fields + "&validateCode=" + ChessMD5::ToMD5(fields));
}

TEST_F(GoodsReceiptTest, OwedGoodsAreGrantedOnceAndARefusalGrantsNothing) {
    owe(3);
    EXPECT_TRUE(receive({.surplusNum = 3, .recordsTask = true, .report = GoodsReceipt::Report::EachUnit}));
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 15);
    // A reward is no purchase: the save's count of received purchases stays, and none of them is taken.
    EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(kGoldId), 0);
    const auto reports = sink.named("item_changed");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].at("change_num"), host::Property(5));

    // The same receipt again: nothing is owed any more, and what was bought is no reward's to take.
    service.withStore([](service::Store& store) {
        service::addPurchase(service::RowsForTests(store).accounts()[kToken], kGoldId, 3);
    });
    EXPECT_FALSE(receive({.surplusNum = 3}));
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 15);
    EXPECT_EQ(owed_receipts::waiting(), 0) << "a refusal drops the receipt";
    EXPECT_TRUE(receive({.surplusNum = 3, .ofPurchases = true}));
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 30);
}

// Whatever becomes of a reward's answer, its goods reach the bag once: a receipt whose answer was lost after the
// service took it is asked for again with its id, and what a claim left owing without any receipt is listed.
TEST_F(GoodsReceiptTest, AnOwedReceiptWhoseAnswerIsLostIsFetchedOnceLater) {
    owe(3);
    for (const Fault fault : {Fault::Lost, Fault::Drop}) {
        service.setFault("/checkItem", fault);
        EXPECT_FALSE(receive({.surplusNum = 1})) << static_cast<int>(fault);
    }
    service.setFault("/checkItem", Fault::None);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 0);
    EXPECT_EQ(owed_receipts::waiting(), 2);
    service.withStore([](service::Store& store) {
        EXPECT_EQ(
            service::owedGoodsOf(service::RowsForTests(store).accounts()[kToken]).value(std::to_string(kGoldId), 0), 2)
            << "the lost answer's receipt was taken; the dropped one never arrived";
    });

    // Sent again, each is granted once, and then the one unit that no receipt asked for comes by the list.
    owed_receipts::resend();
    finishRequests();
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 15);
    EXPECT_EQ(owed_receipts::waiting(), 0);
    owed_receipts::resend();
    finishRequests();
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 15);
    service.withStore([](service::Store& store) {
        EXPECT_TRUE(service::owedGoodsOf(service::RowsForTests(store).accounts()[kToken]).empty());
    });
}

// The service took the goods and its answer was lost; the next send meets words or JSON that are not its last word
// on the receipt, as a busy service's: the receipt stays kept, and the send after it brings the goods once.
TEST_F(GoodsReceiptTest, AKeptReceiptOutlivesAnyAnswerButTheServicesLastWord) {
    const support::Answer seconds[] = {support::Answer::Refusal, support::Answer::OtherJson, support::Answer::ErrorPage,
                                       support::Answer::Empty, support::Answer::Portal};
    for (const support::Answer second : seconds) {
        SCOPED_TRACE(support::nameOf(second));
        const int before = history->getConsumeGoodNum(kHerb);
        owe(1);
        support::answerWith(service, "/checkItem", support::Answer::Lost);
        EXPECT_FALSE(receive({.surplusNum = 1}));
        support::answerNormally(service, "/checkItem");
        support::answerWith(service, "/checkItem", second);
        owed_receipts::resend();
        finishRequests();
        support::answerNormally(service, "/checkItem");
        EXPECT_EQ(owed_receipts::waiting(), 1) << "the goods the service gave out are still to come";

        owed_receipts::resend();
        finishRequests();
        EXPECT_EQ(history->getConsumeGoodNum(kHerb), before + 5);
        EXPECT_EQ(owed_receipts::waiting(), 0);
        owed_receipts::resend();
        finishRequests();
        EXPECT_EQ(history->getConsumeGoodNum(kHerb), before + 5);
    }

    // A decline that no later send can change drops the receipt and grants nothing.
    EXPECT_FALSE(receive({.surplusNum = 2}));
    EXPECT_EQ(owed_receipts::waiting(), 0);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 5 * static_cast<int>(std::size(seconds)));
}

TEST_F(GoodsReceiptTest, BoughtGoodsAreReceivedUpToThePurchasesAndADamagedReplyGrantsNothing) {
    service.withStore([](service::Store& store) {
        service::addPurchase(service::RowsForTests(store).accounts()[kToken], kGoldId, 2);
    });
    EXPECT_FALSE(receive({.getNum = 0, .surplusNum = 3, .ofPurchases = true}));
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 0);

    for (const Fault fault : {Fault::Garbage, Fault::ServerError}) {
        service.setFault("/checkItem", fault);
        EXPECT_FALSE(receive({.getNum = 0, .surplusNum = 2, .ofPurchases = true}));
    }
    service.setFault("/checkItem", Fault::None);
    EXPECT_TRUE(receive({.getNum = 0, .surplusNum = 2, .ofPurchases = true, .report = GoodsReceipt::Report::Once}));
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 10);
    const auto reports = sink.named("item_changed");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("change_num"), host::Property(2));
    EXPECT_EQ(reports[0].at("good_id"), host::Property(int{kHerb + 1}));

    // Received once: whatever the game says it has, nothing more is waiting.
    EXPECT_FALSE(receive({.getNum = -5, .surplusNum = 1, .ofPurchases = true}));
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 10);
}

}  // namespace
