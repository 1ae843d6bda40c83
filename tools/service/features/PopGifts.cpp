// The pop-up gift offers: the service's own offers ("pop_gift"), aimed at players by the labels it gives them, with
// what each player has seen and bought of them; and the counts of the discount shop that the offers sell from.

#include <fmt/format.h>

#include <iterator>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kSucceeded = 1, kRefused = 2;
constexpr int kPaidInYuanbao = 2, kPack = 1, kMallGoods = 2, kDiscountGoods = 3;
constexpr int64_t kMillis = 1000;
constexpr int64_t kRichInGold = 1000;
constexpr int kGold = GoldId::kSpecialItems.first;

Json refused(const std::string& message) {
    return Json{{"status", kRefused}, {"message", message}};
}

/// What the account has of the offers: whether and when each popped, and its yuanbao purchases.
RecordEntry seen(Account account, int giftId) {
    RecordEntry record = recordToChange(account, kPopGiftStates)[std::to_string(giftId)];
    if (!record->is_object()) record = {{"pop_status", 0}, {"pop_time", 0}, {"gold_buys", 0}};
    return record;
}

int64_t millisOf(const Json& offer, const char* key) {
    return chinaTimeSeconds(offer.value(key, "")) * kMillis;
}

/// The labels that the service gives the player, from what it knows of the account: one for each goods paid for.
Json labelsOf(Account account) {
    Json paidFor = Json::array();
    for (const int64_t goldId : paidGoodsOf(account)) paidFor.push_back(fmt::format("PAY_GOODS_{}", goldId));
    return {{"payMoneyLabel", paidOrdersOf(account) > 0 ? "PAYER" : "NON_PAYER"},
            {"registerTimeLabel", "REGISTERED"},
            {"payItemLabelList", paidFor},
            {"holdGoldNumLabel", goldOf(account) >= kRichInGold ? "GOLD_RICH" : "GOLD_POOR"}};
}

Json offerFor(const Call& call, Account account, const Json& offer) {
    const int id = offer.value("gift_id", 0);
    RecordEntry record = seen(account, id);
    Json sent = offer;
    for (const char* key : {"show_start", "show_end", "start_time", "end_time"}) sent[key] = millisOf(offer, key);
    sent["pop_status"] = record->value("pop_status", 0);
    sent["pop_time"] = record->value("pop_time", int64_t{0});
    sent["user_buy_count"] = popGiftPurchases(call, account, id);
    return sent;
}

Reply labels(Call& call) {
    return Json{{"status", kSucceeded}, {"userLabel", labelsOf(call.account())}};
}

Reply configuration(Call& call) {
    Account account = call.account();
    Json offers = Json::array();
    for (const Json& offer : table(call, "pop_gift")) offers.push_back(offerFor(call, account, offer));
    return Json{{"status", kSucceeded}, {"userLabel", labelsOf(account)}, {"pop_gift_list", offers}};
}

/// The offers the game showed: they wait in the gift box from now on.
Reply popLog(Call& call) {
    Account account = call.account();
    const Json& body = call.json();
    // Read once: a table is read from its file, and the list may name many offers.
    const Json offers = table(call, "pop_gift");
    for (const Json& shown : memberOf(body, "user_pop_gift_list", Json::array())) {
        const int id = memberOf(shown, "gift_id", 0);
        if (findRow(offers, "gift_id", id).is_null()) continue;
        RecordEntry record = seen(account, id);
        record["pop_status"] = 1;
        record["pop_time"] = call.now() * kMillis;
    }
    return Json{{"status", kSucceeded}};
}

Reply openBuyLog(Call& call) {
    Account account = call.account();
    const Json& body = call.json();
    const int id = memberOf(body, "gift_id", 0);
    if (findRow(table(call, "pop_gift"), "gift_id", id).is_null()) return refused("There is no such offer.");
    RecordEntry logs = recordToChange(account, kPopGiftBuyLogs);
    // The game holds only the id of its latest attempt, so an attempt that holds no order, or one that is gone or
    // settled (its gift counts it from then on), goes when the next begins.
    const Json& orders = ordersOf(account);
    const Json before = *logs;
    for (const auto& [id, log] : before.items())
        if (log.value("status", -1) != 0 || !orders.contains(log.value("payID", ""))) logs.erase(id);
    size_t number = logs->size() + 1;
    while (logs->contains(fmt::format("L{}n{}", call.now(), number))) ++number;
    const std::string logId = fmt::format("L{}n{}", call.now(), number);
    logs[logId] = {{"gift_id", id}, {"status", -1}, {"payID", ""}};
    return Json{{"status", kSucceeded}, {"_id", logId}};
}

/// Whether a payment order of the account is tied to a log already.
bool isTied(const Json& logs, const std::string& payId) {
    for (const Json& log : logs)
        if (log.value("status", -1) == 0 && log.value("payID", "") == payId) return true;
    return false;
}

/// Ties a money order to the offer (status 0), or marks the attempt abandoned (-1).
Reply closeBuyLog(Call& call) {
    Account account = call.account();
    const Json& body = call.json();
    if (!body.is_object()) return refused("No log.");
    const std::string logId = memberOf(body, "_id", std::string());
    RecordEntry logs = recordToChange(account, kPopGiftBuyLogs);
    if (!logs->contains(logId)) return refused("There is no such log.");
    // A log that holds an order keeps it.
    if (logs[logId]->value("status", -1) == 0) return Json{{"status", kSucceeded}};
    const std::string payId = memberOf(body, "payID", std::string());
    if (memberOf(body, "status", -1) != 0) {
        logs[logId]["status"] = -1;
        return Json{{"status", kSucceeded}};
    }
    // Only an order that the account was given, and once: so the logs that are kept are no more than its orders.
    const std::optional<Json> order = call.store.findOrder(call.token(), payId);
    if (!order || order->contains(kTiedPopGift) || isTied(logs, payId)) return refused("There is no such order.");
    logs[logId]["status"] = 0;
    logs[logId]["payID"] = payId;
    // An order that was paid and settled before the log tied it is read back, so that its gift counts it as it is
    // settled again.
    if (!ordersOf(account).contains(payId)) call.store.order(call.token(), payId);
    return Json{{"status", kSucceeded}};
}

int discountLeft(Account account, const Json& row) {
    return row.value("maxNum", 0) - recordOf(account, kDiscountBought).value(std::to_string(row.value("itemID", 0)), 0);
}

Reply buyWithYuanbao(Call& call) {
    Account account = call.account();
    const Json& body = call.json();
    const int id = memberOf(body, "gift_id", 0);
    const Json offer = findRow(table(call, "pop_gift"), "gift_id", id);
    if (offer.is_null() || offer.value("price_type", 0) != kPaidInYuanbao) return refused("There is no such offer.");
    if (seen(account, id)->value("pop_status", 0) == 0) return refused("This offer has not been shown to you.");
    const int64_t end = chinaTimeSeconds(offer.value("end_time", ""));
    if (end > 0 && call.now() >= end) return refused("This offer has ended.");
    if (popGiftPurchases(call, account, id) >= offer.value("buy_count", 0))
        return refused("You have bought this offer already.");
    const int price = offer.value("price", 0);
    if (goldOf(account) < price) return refused("You have too little gold.");

    const int kind = offer.value("type", 0), goldId = offer.value("gold_id", 0);
    if (kind == kDiscountGoods) {
        const Json row = findRow(table(call, "DiscountShopMall"), "gold_id", goldId);
        if (row.is_null() || discountLeft(account, row) < 1) return refused("None of these are left.");
        RecordEntry bought = recordToChange(account, kDiscountBought)[std::to_string(row.value("itemID", 0))];
        bought = bought->is_number() ? bought->get<int>() + 1 : 1;
    }
    addGold(account, -price);
    if (kind == kPack) {
        for (const Json& reward : offer.value("reward_list", Json::array())) {
            const int gid = reward.value("gid", 0), count = reward.value("num", 0);
            if (gid == kGold)
                addGold(account, count);
            else if (GoldId::isCountedReward(gid))
                addSpecialGoods(account, gid, count);
            else
                // Pieces of the row's item, as the pack's words count them ("Five healing herbs"), not bundles of
                // the row: owed until the game's receipts fetch them, whether or not this answer reaches it.
                owePieces(account, gid, count);
        }
    } else if (kind == kMallGoods || kind == kDiscountGoods) {
        addPurchase(account, goldId);
    }
    RecordEntry record = seen(account, id);
    record["gold_buys"] = record->value("gold_buys", 0) + 1;
    touchLedger(account);
    return Json{{"status", kSucceeded}};
}

Reply buyCount(Call& call) {
    const Json& body = call.json();
    const int id = memberOf(body, "gift_id", 0);
    if (findRow(table(call, "pop_gift"), "gift_id", id).is_null()) return refused("There is no such offer.");
    return Json{{"status", kSucceeded}, {"user_buy_count", popGiftPurchases(call, call.account(), id)}};
}

/// How many of each discount goods the player may still buy.
Reply discountCounts(Call& call) {
    Account account = call.account();
    Json left = Json::array();
    for (const Json& row : table(call, "DiscountShopMall"))
        left.push_back({{"itemID", row.value("itemID", 0)}, {"fNum", std::max(discountLeft(account, row), 0)}});
    return accepted({{"userDiscountBuyList", left}});
}

}  // namespace

void addPopGifts(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getUserPopGiftLabel", labels);
    routes.addSigned(RouteKind::GamesOwn, "/getUserLabelAndPopGiftConfig", configuration);
    routes.addSigned(RouteKind::GamesOwn, "/uploadUserPopGiftPopLog", popLog);
    routes.addSigned(RouteKind::Players, "/createUserPopGiftBuyLog", openBuyLog);
    routes.addSigned(RouteKind::GamesOwn, "/updateUserPopGiftBuyLog", closeBuyLog);
    routes.addSigned(RouteKind::Players, "/updateUserPopGiftGoldBuyLog", buyWithYuanbao);
    routes.addSigned(RouteKind::Players, "/checkUserPopGiftCount", buyCount);
    routes.add(RouteKind::GamesOwn, "/getdiscountbuyinfo", discountCounts);
}

}  // namespace service
