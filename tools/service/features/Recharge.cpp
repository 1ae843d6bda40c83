#include <algorithm>
#include <ctime>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kCollected = 0, kNotCollected = 2;
/// The one direct-shop activity of the sample.
constexpr int kDirectShopActivity = 1;

/// The exchange gifts on offer. The request names no token; when it comes with one, the gifts that account has had
/// are left out. Redeeming checks again either way.
Reply listExchangeGifts(Call& call) {
    const Json* known = call.store.account(call.token());
    const Json used = known ? known->value("usedGifts", Json::object()) : Json::object();
    Json gifts = Json::array();
    for (const Json& gift : table(call, "exchange_gift"))
        if (!used.contains(std::to_string(gift.value("giftID", 0)))) gifts.push_back(gift);
    return gifts;
}

/// The one-key collect names the mall goods that the game is about to grant; each stays within what the account
/// bought or is owed, as a receipt does. All of them pass, or none is taken.
Reply checkItemList(Call& call) {
    Json& account = call.account();
    Json after = account;
    const Json& body = call.json();
    const Json items = memberOf(body, "itemlist", Json());
    if (!items.is_null() && !items.is_array()) return Json{{"status", kNotCollected}, {"message", "No goods list."}};
    for (const Json& item : items) {
        if (!item.is_object()) return Json{{"status", kNotCollected}, {"message", "A goods entry is damaged."}};
        const int goldId = memberOf(item, "gold_id", 0);
        const int64_t received = memberOf(item, "getNum", int64_t{0}), units = memberOf(item, "surplusNum", int64_t{0});
        if (units < 0 || received < 0) return Json{{"status", kNotCollected}, {"message", "Nothing to receive."}};
        if (units > 0 && !receiveGoods(after, goldId, received, units))
            return Json{{"status", kNotCollected}, {"message", "Not that many are waiting."}};
    }
    account = std::move(after);
    return Json{{"status", kCollected}};
}

enum Period { kLifetime = 0, kDaily = 1, kWeekly = 2, kMonthly = 3 };

/// The period that a limit counts in, as a number that changes when the next begins; China's calendar.
int64_t periodOf(int64_t limit, int64_t now) {
    const int64_t day = chinaDayOf(now);
    if (limit == kDaily) return day;
    // 1970-01-01 was a Thursday; weeks begin on Monday.
    if (limit == kWeekly) return (day + 3) / 7;
    if (limit == kMonthly) {
        const std::tm date = chinaCalendar(now);
        return int64_t{date.tm_year} * 12 + date.tm_mon;
    }
    return 0;
}

/// How many of a limited gift may still be bought in its period. The purchases counted at the start of a period are
/// kept in the account, so that a new period starts from none.
int64_t leftOf(Call& call, Json& account, const Json& gift) {
    const int goldId = gift.value("id", 0);
    const int64_t period = periodOf(gift.value("time_limit", 0), call.now()), total = purchasesOf(account, goldId);
    Json& mark = account["limitGiftPeriods"][std::to_string(goldId)];
    if (!mark.is_object() || mark.value("period", int64_t{-1}) != period)
        mark = {{"period", period}, {"before", total}};
    return std::max<int64_t>(gift.value("buy_limit", 0) - (total - mark.value("before", int64_t{0})), 0);
}

Reply listLimitGifts(Call& call) {
    Json& account = call.account();
    Json items = Json::array();
    for (const Json& gift : table(call, "good_charge_limit"))
        items.push_back({{"gold_id", gift.value("id", 0)},
                         {"is_display", gift.value("is_display", 1)},
                         {"sum_limit", leftOf(call, account, gift)},
                         {"time_limit", gift.value("time_limit", 0)}});
    return accepted({{"itemList", items}});
}

Reply checkLimitGift(Call& call) {
    Json& account = call.account();
    const Json gift = findRow(table(call, "good_charge_limit"), "id", call.number("goldID"));
    if (gift.is_null()) return declined("There is no such gift.");
    return leftOf(call, account, gift) > 0 ? accepted() : declined("The limit has been reached.");
}

/// The direct shop: the packs of "json/direct_shop", each with the purchases of its limited-offer goods in its period.
Reply listDirectShop(Call& call) {
    Json& account = call.account();
    Json packs = Json::array();
    for (const Json& pack : table(call, "direct_shop")) {
        const int key = pack.value("key", 0), times = pack.value("times", 0);
        const Json limit{{"id", key}, {"time_limit", std::max(pack.value("goodType", 1) - 1, 0)}, {"buy_limit", times}};
        Json shown = pack;
        shown.erase("endTime");
        shown["gold_id"] = key;
        shown["extimes"] = times - leftOf(call, account, limit);
        shown["endTimeStamp"] = chinaTimeSeconds(pack.value("endTime", "")) * 1000;
        packs.push_back(std::move(shown));
    }
    return Json{{"status", 1}, {"message", {{"directShop", {{"aid", kDirectShopActivity}, {"showShopList", packs}}}}}};
}

}  // namespace

void addRecharge(Routes& routes) {
    routes.add("/getGoods_new", listExchangeGifts);
    routes.addSigned("/checkitemlist", checkItemList);
    routes.add("/getuserlimitgift", listLimitGifts);
    routes.add("/checkuserlimitgift", checkLimitGift);
    routes.addSigned("/getActDirectShop", listDirectShop);
}

}  // namespace service
