/*
 * Checks how goods won or bought in the activities reach the player. The fixture fills the mall
 * table; each test makes the service owe units of a gold id, calls ActivityViewImplement, lets the
 * requests finish, and reads the counts in history and the reports in the sink. The debt has to be
 * entered before the call, because the service refuses a receipt for which nothing is owed.
 */
#include "net/KQDa.h"
#include "platform/engine/input/EventDispatcher.h"
#include "service/Ledger.h"
#include "state/History.h"
#include "support/RecordingSink.h"
#include "support/RowsForTests.h"
#include "support/WebClientWorld.h"
#include "ui/activities/ActivityViewImplement.h"

namespace {

using namespace support::sample;
using host::Property;

constexpr int kTwice = 7101, kOwed = 7102;  // gold ids

class ActivityGoods : public support::WebClientWorld {
protected:
    // Two rows share kTwice, the herbs first, so a lookup that went past its first match would
    // show up as an Elixir.
    ActivityGoods() {
        history->InitHistory();
        qvData->dicGoldMall.push_back({.gold_id = kTwice, .good_id = kHerb, .num = 3});
        qvData->dicGoldMall.push_back({.gold_id = kTwice, .good_id = kElixir, .num = 1});
        qvData->dicGoldMall.push_back({.gold_id = kOwed, .good_id = kHerb, .num = 2});
        engine::EventDispatcher::getInstance()->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent);
    }
    // The dispatcher is a singleton and outlives the fixture: a listener left behind would still
    // be there for the next test of the process.
    ~ActivityGoods() override { engine::EventDispatcher::getInstance()->removeAllEventListeners(); }

    static const GoldMall* row(int goldId) {
        return qvData->dicGoldMall.findIf([goldId](const GoldMall& goods) { return goods.gold_id == goldId; });
    }

    support::RecordingSink sink;
};

// What a draw won, the service owes: a receipt fetches the units of the first row of its gold id, and reports them.
TEST_F(ActivityGoods, ADrawsPrizeTakesTheFirstRowOfItsGoldIdAndReportsTheUnits) {
    service.withStore(
        [](service::Store& store) { service::oweGoods(service::RowsForTests(store).accounts()[kToken], kTwice, 2); });
    ActivityViewImplement::getGoodsToBackpack(kTwice, 2, "wheel");
    ActivityViewImplement::getGoodsToBackpack(kTwice, 0, "wheel");
    ActivityViewImplement::getGoodsToBackpack(9999, 1, "wheel");  // no row: nothing, not even a report
    finishRequests();
    // Two units of a row of three herbs: 2 x 3 = 6. The calls with a count of 0 and with the
    // unknown id add nothing.
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 6);
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 0) << "a second row of the same gold id grants nothing";

    const auto reports = sink.named("item_changed");
    ASSERT_EQ(reports.size(), 1u);
    // The report names the goods by id, which is the item row plus one.
    EXPECT_EQ(reports[0].at("good_id"), Property(int{kHerb + 1}));
    // Units are reported, not herbs: 2, though six herbs came.
    EXPECT_EQ(reports[0].at("change_num"), Property(2));
    // A reward is no purchase: the count of received purchases that the report names stays.
    EXPECT_EQ(reports[0].at("change_before"), Property(0));
    EXPECT_EQ(reports[0].at("change_after"), Property(0));
    EXPECT_EQ(reports[0].at("change_reason"), Property(std::string("wheel")));
}

TEST_F(ActivityGoods, AReceiptGrantsItsUnitsOnceTheServiceAcceptsAndARefusalGrantsNothing) {
    service.withStore(
        [](service::Store& store) { service::oweGoods(service::RowsForTests(store).accounts()[kToken], kOwed, 3); });
    ActivityViewImplement::checkItem(row(kOwed), 0, 3, kOwed, "tier");
    finishRequests();
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 6) << "three units of two";
    auto reports = sink.named("item_changed");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("change_num"), Property(3));
    EXPECT_EQ(reports[0].at("change_after"), Property(0));

    // Nothing is owed any more: the service refuses and nothing comes.
    ActivityViewImplement::checkItem(row(kOwed), 0, 3, kOwed, "tier");
    finishRequests();
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 6);
    // The sink still holds the first receipt's report, so a total of one means that the refused
    // receipt sent none.
    EXPECT_EQ(sink.named("item_changed").size(), 1u);
}

}  // namespace
