#include <fmt/format.h>
#include <gmock/gmock.h>

#include <limits>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Store.h"
#include "support/Paths.h"

namespace {

using service::Json;
namespace fs = std::filesystem;

constexpr const char* kToken = "buyer";
constexpr int64_t kStart = 1'748'865'600, kHour = 3600, kChinaOffset = 8 * kHour, kDay = 86'400;
constexpr int kOrders = 40, kActivity = 7, kGift = 2;

std::string idOf(int order) {
    return fmt::format("T{}n{}", kStart, order);
}

/// A history of orders over a few days: of three prices, of four goods, half of them of an activity's gifts, one in
/// five never paid.
Json historyOrder(int order) {
    Json made{{"price", 600 * (order % 3 + 1)}, {"paid", false}, {"opened", kStart + order * 7 * kHour}};
    if (order % 5 == 0) return made;
    made["paid"] = true;
    made["paidAt"] = kStart + order * 7 * kHour + 60;
    made["goldID"] = 1001 + order % 4;
    made["chargeID"] = "charge1";
    if (order % 2 == 1) made.update({{"activityID", kActivity}, {"giftType", order % 3}});
    return made;
}

/// Buy logs of the pop-up gift: two tie orders that are paid, one an order that is not, and one is an attempt.
Json buyLogs() {
    const auto tie = [](int order) { return Json{{"gift_id", kGift}, {"status", 0}, {"payID", idOf(order)}}; };
    return {{"L1", tie(3)}, {"L2", tie(5)}, {"L3", tie(8)}, {"L4", {{"gift_id", kGift}, {"status", -1}}}};
}

/// What the features summed when they walked every order of the history.
struct Walked {
    int64_t paid = 0, fen = 0, tiedToGift = 0;
    std::map<int64_t, int64_t> byDay;
    std::set<int64_t> goods;
    Json inActivity = Json::object();
    std::vector<std::string> open;
};

Walked walked() {
    Walked sums;
    const Json logs = buyLogs();
    for (int order = 1; order <= kOrders; ++order) {
        const Json made = historyOrder(order);
        if (!made["paid"]) {
            sums.open.push_back(idOf(order));
            continue;
        }
        ++sums.paid;
        sums.fen += made["price"].get<int64_t>();
        sums.byDay[(made["paidAt"].get<int64_t>() + kChinaOffset) / kDay] += made["price"].get<int64_t>();
        sums.goods.insert(made["goldID"].get<int64_t>());
        if (made.contains("activityID")) {
            const std::string gift = std::to_string(made["giftType"].get<int>());
            sums.inActivity[gift] = sums.inActivity.value(gift, 0) + 1;
        }
        for (const Json& log : logs)
            sums.tiedToGift += log.value("status", -1) == 0 && log.value("payID", "") == idOf(order);
    }
    return sums;
}

/// The store of the service: what it answers of the account's paid orders is what walking them all gave, though it
/// keeps only the open ones in memory and reads a settled one from its row.
void expectTheHistory(service::Store& store, const std::string& when) {
    SCOPED_TRACE(when);
    const Walked expected = walked();
    const Json& account = *store.account(kToken);
    std::vector<std::string> inMemory;
    for (const auto& order : service::ordersOf(account).items()) inMemory.push_back(order.key());
    EXPECT_THAT(inMemory, testing::UnorderedElementsAreArray(expected.open)) << "the open orders only";
    EXPECT_EQ(service::paidOrdersOf(account), expected.paid);
    EXPECT_EQ(service::fenPaid(account), expected.fen);
    EXPECT_EQ(service::fenPaidByDay(account, 0, std::numeric_limits<int64_t>::max()), expected.byDay);
    const int64_t secondDay = expected.byDay.begin()->first + 1;
    EXPECT_EQ(service::fenPaidByDay(account, secondDay, secondDay),
              (std::map<int64_t, int64_t>{*expected.byDay.find(secondDay)}));
    EXPECT_EQ(service::paidGoodsOf(account), expected.goods);
    EXPECT_EQ(service::paidInActivity(account, kActivity), expected.inActivity);
    EXPECT_EQ(service::paidInActivity(account, kActivity + 1), Json::object());
    EXPECT_EQ(service::settledPopGiftOrders(account, kGift), expected.tiedToGift);
    EXPECT_EQ(service::settledOrdersOf(account) + static_cast<int64_t>(service::ordersOf(account).size()), kOrders);
    for (int order = 1; order <= kOrders; ++order) {
        const std::optional<Json> found = store.findOrder(kToken, idOf(order));
        ASSERT_TRUE(found) << idOf(order);
        EXPECT_EQ(found->value("paid", false), historyOrder(order)["paid"].get<bool>());
        EXPECT_EQ(found->value("paidAt", 0), historyOrder(order).value("paidAt", 0));
    }
    EXPECT_EQ(store.findOrder(kToken, idOf(kOrders + 1)), std::nullopt);
}

size_t orderRows(const fs::path& folder) {
    size_t rows = 0;
    service::Database database(folder / "service.db");
    database.run("SELECT id FROM orders", {}, [&](const service::Database::Row&) { ++rows; });
    return rows;
}

// Each order is opened in one call and paid in another, as the routes do; a paid one leaves memory with the commit,
// and the account's sums answer for it, after a restart too.
TEST(PaidOrders, OnlyTheOpenOnesStayInMemoryAndTheSumsAnswerAsTheWholeHistory) {
    const support::TempDir folder;
    {
        service::Store store(folder.path(), service::settleOrder);
        store.addAccount(kToken, {{"gold", 5}, {"popGiftBuyLogs", buyLogs()}});
        ASSERT_TRUE(store.commit());
        for (int order = 1; order <= kOrders; ++order) {
            Json made = historyOrder(order);
            store.order(kToken, idOf(order)) = {{"price", made["price"]}, {"paid", false}, {"opened", made["opened"]}};
            ASSERT_TRUE(store.commit());
            store.order(kToken, idOf(order)) = made;
            ASSERT_TRUE(store.commit());
        }
        expectTheHistory(store, "as paid");

        // A settled order that a call reads, or changes and is refused, is as it was.
        store.order(kToken, idOf(1))["paid"] = false;
        store.rollback();
        EXPECT_TRUE(store.order(kToken, idOf(2)).value("paid", false));
        ASSERT_TRUE(store.commit());
        expectTheHistory(store, "after a call read a settled order");
    }
    EXPECT_EQ(orderRows(folder.path()), size_t{kOrders});
    service::Store again(folder.path(), service::settleOrder);
    expectTheHistory(again, "after a restart");
}

// A folder of an older service: every order in a row of its own, or in the account's row, none settled and no sums.
// The sums are made once, the rows are kept, and a restart counts nothing twice.
TEST(PaidOrders, AnOlderFoldersOrdersAreSettledOnceAndKept) {
    const support::TempDir folder;
    {
        service::Database older(folder.path() / "service.db");
        for (const char* statement :
             {"CREATE TABLE accounts (token TEXT PRIMARY KEY, data TEXT NOT NULL) WITHOUT ROWID",
              "CREATE TABLE sections (name TEXT PRIMARY KEY, data TEXT NOT NULL) WITHOUT ROWID",
              "CREATE TABLE members (section TEXT NOT NULL, key TEXT NOT NULL, data TEXT NOT NULL, "
              "PRIMARY KEY (section, key)) WITHOUT ROWID",
              "CREATE TABLE orders (token TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, "
              "PRIMARY KEY (token, id)) WITHOUT ROWID"})
            ASSERT_TRUE(older.run(statement)) << older.error();
        Json inRow = Json::object();
        for (int order = 1; order <= kOrders; ++order)
            if (order <= kOrders / 2)
                inRow[idOf(order)] = historyOrder(order);
            else
                ASSERT_TRUE(older.run("INSERT INTO orders VALUES (?, ?, ?)",
                                      {kToken, idOf(order), historyOrder(order).dump()}));
        const Json account{{"gold", 5}, {"popGiftBuyLogs", buyLogs()}, {"orders", inRow}};
        ASSERT_TRUE(older.run("INSERT INTO accounts VALUES (?, ?)", {kToken, account.dump()}));
    }
    {
        service::Store store(folder.path(), service::settleOrder);
        expectTheHistory(store, "as the older folder loads");
    }
    EXPECT_EQ(orderRows(folder.path()), size_t{kOrders});
    service::Store again(folder.path(), service::settleOrder);
    expectTheHistory(again, "after a restart");
}

class PaidOrdersOnline : public support::ServiceFixture {
protected:
    Answer buyerForm(const std::string& path, const std::string& fields) {
        const std::string text = std::string("qvid=1&gameToken=") + kToken + fields;
        return post(path, "playerToken=verify&" + text + "&validateCode=" + service::md5(secrets.md5Salt + text));
    }
    std::string order() { return buyerForm("/createpay", "&paymoney=600&paytype=qdpay").body.value("payid", ""); }
    int record(const std::string& payId, int payType) {
        return buyerForm("/recordpayinfo2017",
                         fmt::format("&payid={}&buyid=1001&goldNum=1&goldID=1001&chargeID=charge1&price=600&paytype={}",
                                     payId, payType))
            .body.value("code", 0);
    }
    int markPaid(const std::string& payId) {
        return buyerForm("/setClentResult", "&payid=" + payId).body.value("code", 0);
    }
    Json ended(const std::vector<std::string>& payIds) {
        Json records = Json::array();
        for (const std::string& payId : payIds) records.push_back({{"payid", payId}});
        return buyerForm("/getpaybyid", "&payids=" + records.dump()).body.value("list", Json::array());
    }
    Json inMemory() {
        Json orders;
        service.withStore([&](service::Store& store) { orders = service::ordersOf(*store.account(kToken)); });
        return orders;
    }
    int boughtOfTheGift() {
        return postSigned("/checkUserPopGiftCount", {{"gift_id", kGift}}).body.value("user_buy_count", -1);
    }
    std::string openLog() { return postSigned("/createUserPopGiftBuyLog", {{"gift_id", kGift}}).body.value("_id", ""); }
    int tie(const std::string& logId, const std::string& payId) {
        return postSigned("/updateUserPopGiftBuyLog", {{"status", 0}, {"_id", logId}, {"payID", payId}})
            .body.value("status", 0);
    }

    service::Secrets secrets = service::gameSecrets();
};

// The routes that name an order find a settled one in its row: its payment is told, a second report of it is taken
// as the first was, and a pop-up gift's log may tie it once, paid before or after, as the game ties an order paid in
// coins.
TEST_F(PaidOrdersOnline, TheRoutesThatNameAnOrderFindASettledOne) {
    changeAccount([](Json& account) { account["specialGoods"] = {{"109995", 100}}; });
    const std::string paid = order(), inCoins = order(), open = order();
    ASSERT_EQ(record(paid, 1), 1);
    ASSERT_EQ(markPaid(paid), 1);
    ASSERT_EQ(record(inCoins, 4), 1);
    EXPECT_EQ(inMemory().size(), 1u);
    EXPECT_TRUE(inMemory().contains(open));

    EXPECT_EQ(markPaid(paid), 1) << "reported again";
    EXPECT_EQ(record(paid, 1), -1);
    EXPECT_EQ(ended({paid, open, "T1n999"}),
              (Json{{{"payid", paid}, {"paid", true}}, {{"payid", open}, {"paid", false}}}));
    EXPECT_EQ(service::purchasesOf(account(), 1001), 2) << "nothing granted twice";

    const std::string log = openLog();
    EXPECT_EQ(tie(log, inCoins), 1);
    EXPECT_EQ(boughtOfTheGift(), 1);
    EXPECT_NE(tie(openLog(), inCoins), 1) << "tied once";
    EXPECT_EQ(boughtOfTheGift(), 1);
    const std::string next = openLog();
    EXPECT_EQ(tie(next, open), 1);
    EXPECT_EQ(boughtOfTheGift(), 1) << "until it is paid";
    ASSERT_EQ(record(open, 1), 1);
    ASSERT_EQ(markPaid(open), 1);
    EXPECT_EQ(boughtOfTheGift(), 2);
    openLog();
    EXPECT_EQ(account().value("popGiftBuyLogs", Json::object()).size(), 1u) << "the settled orders' logs went";
    EXPECT_EQ(boughtOfTheGift(), 2);
    EXPECT_EQ(inMemory(), Json::object());

    // Numbered on past the settled orders.
    const std::string another = order();
    EXPECT_FALSE(another.empty());
    EXPECT_NE(another, paid);
    EXPECT_NE(another, open);
}

}  // namespace
