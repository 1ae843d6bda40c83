#include <vector>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kCollected = 0, kNotCollected = 2;
/// The one direct-shop activity of the sample.
constexpr int kDirectShopActivity = 1;

/// The one-key collect names the mall goods that the game is about to grant; each stays within what the account
/// bought or is owed, as a receipt does. All of them pass, or none is taken.
Reply checkItemList(Call& call) {
    Account account = call.account();
    // Tried on a copy first, so that all of them pass or none is taken.
    Json after = copyOf(account);
    struct Receipt {
        int goldId;
        int64_t received, units;
        ReceiptOf of;
    };
    std::vector<Receipt> receipts;
    const Json& body = call.json();
    const Json items = memberOf(body, "itemlist", Json());
    if (!items.is_null() && !items.is_array()) return Json{{"status", kNotCollected}, {"message", "No goods list."}};
    for (const Json& item : items) {
        if (!item.is_object()) return Json{{"status", kNotCollected}, {"message", "A goods entry is damaged."}};
        const int goldId = memberOf(item, "gold_id", 0);
        const int64_t received = memberOf(item, "getNum", int64_t{0}), units = memberOf(item, "surplusNum", int64_t{0});
        if (units < 0 || received < 0) return Json{{"status", kNotCollected}, {"message", "Nothing to receive."}};
        // A game that says it collects its purchases ("owed": 0) leaves what rewards owe for their own receipts.
        const int owed = memberOf(item, "owed", -1);
        const ReceiptOf of = owed == 0 ? ReceiptOf::Purchases : owed == 1 ? ReceiptOf::Rewards : ReceiptOf::OwedFirst;
        if (units > 0 && !receiveGoods(after, goldId, received, units, of))
            return Json{{"status", kNotCollected}, {"message", "Not that many are waiting."}};
        if (units > 0) receipts.push_back({goldId, received, units, of});
    }
    for (const Receipt& receipt : receipts)
        receiveGoods(account, receipt.goldId, receipt.received, receipt.units, receipt.of);
    return Json{{"status", kCollected}};
}

Reply listLimitGifts(Call& call) {
    Account account = call.account();
    Json items = Json::array();
    for (const Json& gift : table(call, "good_charge_limit")) {
        markLimitedPeriod(call, account, gift);
        items.push_back(limitGiftEntry(call, account, gift));
    }
    return accepted({{"itemList", items}});
}

Reply checkLimitGift(Call& call) {
    Account account = call.account();
    const Json gift = findRow(table(call, "good_charge_limit"), "id", call.number("goldID"));
    if (gift.is_null()) return declined("There is no such gift.");
    if (markLimitedPeriod(call, account, gift) > 0) return accepted();
    // The refusal brings the gift's entry as the list would show it now, so that its card need not ask again.
    Json refusal = declined("The limit has been reached.");
    refusal["limit"] = limitGiftEntry(call, account, gift);
    return refusal;
}

/// The direct shop: the packs of "json/direct_shop", each with the purchases of its limited-offer goods in its period.
Reply listDirectShop(Call& call) {
    Account account = call.account();
    Json packs = Json::array();
    for (const Json& pack : table(call, "direct_shop")) {
        markLimitedPeriod(call, account, directShopLimit(pack));
        packs.push_back(directShopEntry(call, account, pack));
    }
    return Json{{"status", 1}, {"message", {{"directShop", {{"aid", kDirectShopActivity}, {"showShopList", packs}}}}}};
}

}  // namespace

void addRecharge(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/checkitemlist", checkItemList);
    routes.add(RouteKind::GamesOwn, "/getuserlimitgift", listLimitGifts);
    routes.add(RouteKind::Players, "/checkuserlimitgift", checkLimitGift);
    routes.addSigned(RouteKind::GamesOwn, "/getActDirectShop", listDirectShop);
}

}  // namespace service
