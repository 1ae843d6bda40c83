#include <fmt/format.h>
#include <gmock/gmock.h>

#include <ctime>
#include <fstream>
#include <limits>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Store.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"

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

int64_t paidAtOf(int order) {
    return historyOrder(order)["paidAt"].get<int64_t>();
}

int64_t dayStartOf(int64_t moment) {
    return (moment + kChinaOffset) / kDay * kDay - kChinaOffset;
}

/// Orders 11 to 14 are paid on one China day, 22 to 24 on another: the periods begin and end within those, just
/// before an order, at it and just after it.
constexpr int kBeginsAt = 12, kEndsAt = 23;
constexpr int64_t kNoEnd = std::numeric_limits<int64_t>::max();

struct Period {
    const char* name;
    int64_t begin, end;
};

std::vector<Period> periods() {
    const int64_t begin = paidAtOf(kBeginsAt), end = paidAtOf(kEndsAt);
    return {{"at both orders", begin, end},
            {"just after the first, just before the last", begin + 1, end - 1},
            {"just before the first, just after the last", begin - 1, end + 1},
            {"at the first, just after the last", begin, end + 1},
            {"just after the first, at the last", begin + 1, end},
            {"the whole days", dayStartOf(begin), dayStartOf(end) + kDay - 1},
            {"from a day start to within a day", dayStartOf(begin), end},
            {"within one day", begin, paidAtOf(kBeginsAt + 1)},
            {"the seconds of one order", begin, begin},
            {"from within a day on", begin, kNoEnd},
            {"all of it", 0, kNoEnd},
            {"ending before it begins", end, begin}};
}

/// Orders paid in a call that has not ended yet: they are in memory, none of them is settled.
std::map<std::string, Json> paidInMemory() {
    std::map<std::string, Json> orders;
    int number = kOrders;
    for (const int64_t edge : {paidAtOf(kBeginsAt), paidAtOf(kEndsAt)})
        for (const int64_t moment : {edge - 1, edge, edge + 1})
            orders[idOf(++number)] = {{"price", 100 * (number - kOrders)}, {"paid", true}, {"paidAt", moment}};
    return orders;
}

/// Fen paid in the period on each China day, walking every order of the history and those in `inMemory`.
std::map<int64_t, int64_t> walkedIn(const Period& period, const std::map<std::string, Json>& inMemory) {
    std::map<int64_t, int64_t> days;
    const auto add = [&](const Json& order) {
        if (const int64_t paidAt = order.value("paidAt", int64_t{0});
            order["paid"] && period.begin <= paidAt && paidAt <= period.end)
            days[(paidAt + kChinaOffset) / kDay] += order["price"].get<int64_t>();
    };
    for (int order = 1; order <= kOrders; ++order) add(historyOrder(order));
    for (const auto& [id, order] : inMemory) add(order);
    return days;
}

/// What the store answers of the fen paid in each period is what walking the whole history gives: with the settled
/// orders alone, and with paid orders still in memory, which a rollback then forgets.
void expectThePeriods(service::Store& store) {
    for (const Period& period : periods())
        EXPECT_EQ(service::fenPaidByDay(store, kToken, period.begin, period.end), walkedIn(period, {})) << period.name;
    const std::map<std::string, Json> inMemory = paidInMemory();
    for (const auto& [id, order] : inMemory) store.order(kToken, id) = order;
    for (const Period& period : periods())
        EXPECT_EQ(service::fenPaidByDay(store, kToken, period.begin, period.end), walkedIn(period, inMemory))
            << period.name << ", with orders in memory";
    store.rollback();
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
    const Json& account = *service::RowsForTests(store).account(kToken);
    std::vector<std::string> inMemory;
    for (const auto& order : service::ordersOf(account).items()) inMemory.push_back(order.key());
    EXPECT_THAT(inMemory, testing::UnorderedElementsAreArray(expected.open)) << "the open orders only";
    EXPECT_EQ(service::paidOrdersOf(account), expected.paid);
    EXPECT_EQ(service::fenPaid(account), expected.fen);
    EXPECT_EQ(service::fenPaidByDay(store, kToken, 0, kNoEnd), expected.byDay);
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
    expectThePeriods(store);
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
        service::RowsForTests(store).addAccount(kToken, {{"gold", 5}, {"popGiftBuyLogs", buyLogs()}});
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

/// The tables of an older service, whose orders have these columns after the token and the id.
void makeOlderTables(service::Database& older, const std::string& orderColumns) {
    for (const std::string& statement :
         std::vector<std::string>{"CREATE TABLE accounts (token TEXT PRIMARY KEY, data TEXT NOT NULL) WITHOUT ROWID",
                                  "CREATE TABLE sections (name TEXT PRIMARY KEY, data TEXT NOT NULL) WITHOUT ROWID",
                                  "CREATE TABLE members (section TEXT NOT NULL, key TEXT NOT NULL, data TEXT NOT NULL, "
                                  "PRIMARY KEY (section, key)) WITHOUT ROWID",
                                  "CREATE TABLE orders (token TEXT NOT NULL, id TEXT NOT NULL, " + orderColumns +
                                      ", PRIMARY KEY (token, id)) WITHOUT ROWID"})
        ASSERT_TRUE(older.run(statement)) << older.error();
}

// A folder of an older service: every order in a row of its own, or in the account's row, none settled and no sums.
// The sums are made once, the rows are kept, and a restart counts nothing twice.
TEST(PaidOrders, AnOlderFoldersOrdersAreSettledOnceAndKept) {
    const support::TempDir folder;
    {
        service::Database older(folder.path() / "service.db");
        makeOlderTables(older, "data TEXT NOT NULL");
        Json inRow = Json::object();
        for (int order = 1; order <= kOrders; ++order)
            if (order <= kOrders / 2)
                inRow[idOf(order)] = historyOrder(order);
            else
                ASSERT_TRUE(older.run("INSERT INTO orders VALUES (?, ?, ?)",
                                      {kToken, idOf(order), historyOrder(order).dump()}));
        const Json account{{"gold", 5}, {"popGiftBuyLogs", buyLogs()}, {"orders", inRow}, {"ordersMade", kOrders}};
        ASSERT_TRUE(older.run("INSERT INTO accounts VALUES (?, ?)", {kToken, account.dump()}));
        // One whose orders are all in its row: its count of them is no sign that rows are lost.
        const Json allInRow{{"orders", {{idOf(1), historyOrder(1)}}}, {"ordersMade", 1}};
        ASSERT_TRUE(older.run("INSERT INTO accounts VALUES ('all in its row', ?)", {allInRow.dump()}));
    }
    {
        service::Store store(folder.path(), service::settleOrder, {}, service::ordersNamedIn);
        ASSERT_EQ(store.fault(), "");
        expectTheHistory(store, "as the older folder loads");
    }
    EXPECT_EQ(orderRows(folder.path()), size_t{kOrders + 1});
    service::Store again(folder.path(), service::settleOrder, {}, service::ordersNamedIn);
    ASSERT_EQ(again.fault(), "");
    expectTheHistory(again, "after a restart");
}

// A folder of a service that settled the paid orders but kept no time of payment beside their rows: it is read from
// each settled row as the folder opens, so that a period that a day cuts finds them.
TEST(PaidOrders, SettledOrdersThatAFolderKeptWithoutTheirTimeAreFoundByIt) {
    const support::TempDir folder;
    {
        service::Database older(folder.path() / "service.db");
        makeOlderTables(older, "data TEXT NOT NULL, settled INTEGER NOT NULL DEFAULT 0");
        Json account{{"gold", 5}, {"popGiftBuyLogs", buyLogs()}};
        for (int order = 1; order <= kOrders; ++order) {
            Json made = historyOrder(order);
            const bool settled = service::settleOrder(account, idOf(order), made, false);
            ASSERT_TRUE(older.run("INSERT INTO orders VALUES (?, ?, ?, ?)",
                                  {kToken, idOf(order), made.dump(), settled ? "1" : "0"}));
        }
        ASSERT_TRUE(older.run("INSERT INTO accounts VALUES (?, ?)", {kToken, account.dump()}));
    }
    {
        service::Store store(folder.path(), service::settleOrder);
        expectTheHistory(store, "as the folder opens");
    }
    service::Store again(folder.path(), service::settleOrder);
    expectTheHistory(again, "after a restart");
}

/// China time as the tables write it.
std::string chinaText(int64_t moment) {
    const std::time_t shifted = moment + kChinaOffset;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

/// The sample's content, but for the tables given, which are written in place of its own.
fs::path contentWith(const fs::path& folder, const std::map<std::string, Json>& tables) {
    const fs::path sample = support::contentDir("classic"), made = folder / "content";
    const auto linkAll = [](const fs::path& from, const fs::path& to, const std::set<std::string>& but) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            if (!but.contains(entry.path().filename().string()))
                fs::create_symlink(entry.path(), to / entry.path().filename());
    };
    std::set<std::string> written;
    for (const auto& [name, rows] : tables) written.insert(name + ".json");
    linkAll(sample, made, {"GameResources"});
    fs::create_directories(made / "GameResources");
    for (const auto& game : fs::directory_iterator(sample / "GameResources")) {
        const fs::path to = made / "GameResources" / game.path().filename();
        if (!fs::is_directory(game.path() / "json")) {
            fs::create_symlink(game.path(), to);
            continue;
        }
        linkAll(game.path(), to, {"json"});
        linkAll(game.path() / "json", to / "json", written);
        for (const auto& [name, rows] : tables) std::ofstream(to / "json" / (name + ".json")) << rows.dump();
    }
    return made;
}

// The recharge activities count what was paid within their period, to the second and both ends included: a day that
// the period begins or ends within counts only that, for the sum and for the days on which the least was paid.
TEST(RechargePeriods, ADayThatThePeriodBeginsOrEndsWithinCountsOnlyWhatWasPaidInIt) {
    const support::TempDir folder;
    const int64_t firstDay = dayStartOf(kStart) + kDay, begin = firstDay + 12 * kHour, end = begin + 2 * kDay;
    const Json period{{"payBegin", chinaText(begin)},
                      {"payEnd", chinaText(end)},
                      {"rewardBegin", chinaText(begin)},
                      {"rewardEnd", chinaText(end + kDay)}};
    Json accumulated = period, daily = period;
    accumulated.update(
        {{"payActivityID", 1}, {"tiers", {{{"summoney", 3000}, {"rewards", {{{"id", 22}, {"num", 1}}}}}}}});
    daily.update({{"dayPayActivityID", 1}, {"minPay", 1200}, {"daysGifts", {{{"sumDay", 2}}}}});
    int64_t clock = kStart;
    const service::Secrets secrets = service::gameSecrets();
    service::Service stand({folder.path() / "service",
                            contentWith(folder.path(), {{"pay_activities", Json::array({accumulated})},
                                                        {"day_pay_activities", Json::array({daily})}}),
                            secrets, [&] { return clock; }});
    ASSERT_TRUE(stand.start());
    httplib::Client client(stand.address());
    support::waitForEveryAnswer(client);
    const auto post = [&](const std::string& path, const std::string& body) {
        const httplib::Result result = client.Post(path, body, "application/x-www-form-urlencoded");
        const Json reply = result ? Json::parse(result->body, nullptr, false) : Json();
        return reply.is_object() ? reply : Json::object();
    };
    const std::string login = "qvid=1&visitorphone=";
    const std::string token =
        post("/vlogin2017", login + "&validateCode=" + service::md5(secrets.md5Salt + login)).value("token", "");
    ASSERT_FALSE(token.empty());
    const auto form = [&](const std::string& path, const std::string& fields) {
        const std::string text = "qvid=1&gameToken=" + token + fields;
        return post(path, "playerToken=verify&" + text + "&validateCode=" + service::md5(secrets.md5Salt + text));
    };
    // 600 fen at each moment: on the first day 1,200 within the period of 2,400, on the second 600, on the last 600 of
    // 1,200.
    for (const int64_t moment : {firstDay + kHour, begin - 1, begin, begin + kHour, begin + kDay, end, end + 1}) {
        clock = moment;
        const std::string payId = form("/createpay", "&paymoney=600&paytype=qdpay").value("payid", "");
        ASSERT_EQ(form("/recordpayinfo2017",
                       "&payid=" + payId + "&buyid=1001&goldNum=1&goldID=1001&chargeID=charge1&price=600&paytype=1")
                      .value("code", 0),
                  1);
        ASSERT_EQ(form("/setClentResult", "&payid=" + payId).value("code", 0), 1);
    }
    clock = end + kHour;
    const std::string activity = "&actID=1&gameToken=" + token;
    EXPECT_EQ(post("/getuseractsummoney", activity).value("summoney", 0), 2400);
    const Json daySums = post("/getuseractdaynumandsummoney", activity);
    EXPECT_EQ(daySums.value("sumMoney", 0), 2400);
    EXPECT_EQ(daySums.value("sumDay", 0), 1) << "the last day reaches the least only with what was paid after the end";
    EXPECT_EQ(post("/updateuserpayactivitygifts", activity + "&summoney=3000").value("code", 0), -1);
    stand.stop();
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
        service.withStore(
            [&](service::Store& store) { orders = service::ordersOf(*service::RowsForTests(store).account(kToken)); });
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

// The orders that an account has paid are its own as much as its saves: however many it settled, their rows count in
// its share with the rest, so that a visitor who pays and pays cannot fill the disk with them. What its row, its orders
// of both kinds and its files hold together stays within the share.
TEST_F(PaidOrdersOnline, SettledOrdersCountInTheAccountsShare) {
    const std::string first = order();
    ASSERT_EQ(record(first, 1), 1);
    ASSERT_EQ(markPaid(first), 1);
    for (int each = 0; each < 15; ++each)
        service.withStore([&](service::Store& store) {
            store.order(kToken, fmt::format("large-{}", each)) = {
                {"paid", true}, {"price", 600}, {"goldID", 1001}, {"note", std::string(1 << 20, 'o')}};
        });
    EXPECT_TRUE(inMemory().empty()) << "every paid order is settled";
    const std::string next = order();
    ASSERT_EQ(record(next, 1), 1);
    EXPECT_EQ(markPaid(next), 1) << "a purchase still fits";
    const Answer save =
        postCodedForm("/userGameDownload", {}, {{"index", "3"}, {"content", std::string(3 << 19, '{')}});
    EXPECT_EQ(save.body.value("status", -1), 0) << save.text.substr(0, 200);
    EXPECT_THAT(save.text, testing::HasSubstr("16 MiB"));
    uintmax_t kept = 0;
    service::Database rows(folder.path() / "service" / "service.db");
    rows.run(
        "SELECT length(CAST(data AS BLOB)) FROM accounts WHERE token = ? UNION ALL SELECT length(CAST(data AS BLOB)) "
        "FROM orders WHERE token = ?",
        {kToken, kToken}, [&](const service::Database::Row& row) { kept += std::stoull(row[0]); });
    if (const fs::path blobs = folder.path() / "service" / "blobs"; fs::exists(blobs))
        for (const auto& file : fs::directory_iterator(blobs)) kept += file.file_size();
    EXPECT_LE(kept, service::kMostBytesOfAnAccount);
}

// A report of a payment for an order that the account never made is refused for good, "final" beside its words, so
// that the game lets go of what it kept; one for an order that it made and that is not there to credit, as one never
// recorded or one let go unpaid as the oldest of too many open, is refused without it, and the game keeps the payment.
// The account's row counts the rows of its orders that it holds, the one let go no more.
TEST_F(PaidOrdersOnline, AReportOfAnOrderNeverMadeIsRefusedForGoodAndOfOneMadeIsNot) {
    const auto report = [&](const std::string& payId) { return buyerForm("/setClentResult", "&payid=" + payId).body; };
    const std::string letGo = order();
    std::vector<std::string> open;
    for (int each = 0; each < 64; ++each) open.push_back(order());
    ASSERT_TRUE(ended({letGo}).empty()) << "let go as the oldest of too many";
    ASSERT_FALSE(ended({open.front()}).empty());
    const std::string last = open.back();
    ASSERT_EQ(record(last, 1), 1);
    const auto ofNumber = [&](int64_t number) { return last.substr(0, last.rfind('n') + 1) + std::to_string(number); };
    struct Case {
        std::string payId;
        bool final;
    };
    for (const Case& refused : {Case{letGo, false}, Case{open.front(), false}, Case{ofNumber(66), true},
                                Case{ofNumber(0), true}, Case{"T1n", true}, Case{"another's order", true}}) {
        const Json answer = report(refused.payId);
        EXPECT_EQ(answer.value("code", 0), -1) << refused.payId << ": " << answer;
        EXPECT_EQ(answer.value("message", ""), "No such order.") << refused.payId;
        EXPECT_EQ(answer.value("final", false), refused.final) << refused.payId << ": " << answer;
    }
    EXPECT_EQ(report(last).value("code", 0), 1);
    EXPECT_EQ(account().value("orderRows", 0), 64);
    EXPECT_EQ(account().value("ordersMade", 0), 65);
}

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
