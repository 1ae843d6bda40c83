/*
 * Sells goods against two per-account limits: bargains paid in gold, and exchanges paid in special
 * goods. Both work the same way: the request only picks a row and a quantity, the price and limit
 * come from the service's tables, and the account's own records say how much of the limit is used.
 * Each purchase handler runs its refusals first and changes the account afterwards, so a refused
 * call leaves no half-made purchase. The exchange listings and the exchange itself share one
 * merged view of table and record, so the count shown is the count enforced.
 */
#include <algorithm>

#include "data/codes/GoldId.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

// Both ends belong to this range, whereas the special goods' range is tested without its first id,
// kGoldId.
constexpr int kFirstChargeGoods = 20000, kLastChargeGoods = 29999;
constexpr int kGoldId = GoldId::kSpecialItems.first, kLastSpecialGoods = GoldId::kSpecialItems.last;

// ---- The discount shop, whose counts the pop-up offers list

int64_t discountBought(const Account& account, int itemId) {
    // Counts are keyed by the item's id as decimal text; an item never bought has no entry and
    // reads as 0.
    return recordOf(account, kDiscountBought).value(std::to_string(itemId), int64_t{0});
}

/// The price and the count left are the table's and the account's, never the form's.
Reply buyDiscountItem(Call& call) {
    Account account = call.account();
    const Json row = findRow(table(call, "DiscountShopMall"), "itemID", call.number("itemid"));
    if (row.is_null()) return Json{{"code", -1}, {"error", "There is no such bargain."}};
    const int itemId = row.value("itemID", 0);
    const int64_t count = call.number("itemnum");
    // With a maxNum of 5 and 3 already bought, 2 are left: a request for 2 passes and one for 3 is
    // refused.
    const int64_t left = row.value("maxNum", 0) - discountBought(account, itemId);
    // The lower bound matters as much as the upper: a negative count would make the cost negative
    // and add gold below.
    if (count < 1 || count > left) return Json{{"code", -1}, {"error", "That many are not left."}};
    const int64_t cost = costOf(count, row.value("discountCost", int64_t{0}));
    if (goldOf(account) < cost) return Json{{"code", -1}, {"error", "You have too little gold."}};
    addGold(account, -cost);
    // The goods are credited under the row's gold_id, while the limit is counted under its itemID.
    addPurchase(account, row.value("gold_id", 0), static_cast<int>(count));
    recordToChange(account, kDiscountBought)[std::to_string(itemId)] = discountBought(account, itemId) + count;
    return accepted();
}

// ---- Credit exchange

/// The activities of the table, each exchange with what this account has exchanged of it.
Json activitiesOf(Call& call, const Account& account) {
    // This is a copy, so the account's counts written into it never reach the shared table.
    Json activities = table(call, "credits_exchange");
    const Json& done = recordOf(account, kCreditExchanges);
    for (Json& activity : activities) {
        const std::string acId = std::to_string(activity.value("acID", 0));
        for (Json& entry : activity["condList"]) {
            // The record nests activity id, then condition id, then times exchanged; a gap at
            // either level reads as 0.
            const Json times = done.value(acId, Json::object());
            entry["userExTimes"] = times.value(std::to_string(entry.value("conditionID", 0)), 0);
        }
    }
    return activities;
}

// Despite the name, owning `needed` of the listed goods is enough: with three ids and a `needed`
// of 2, any two pass. Goods bought several times still count once per listing.
bool ownsAll(const Account& account, const Json& ids, int needed) {
    int owned = 0;
    for (const Json& id : ids) owned += purchasesOf(account, id.get<int>()) > 0;
    return owned >= needed;
}

// One owned id is enough to fail; an empty list passes.
bool ownsNone(const Account& account, const Json& ids) {
    return std::none_of(ids.begin(), ids.end(),
                        [&](const Json& id) { return purchasesOf(account, id.get<int>()) > 0; });
}

// The pointer leads into `activities`, so the caller must keep that object alive and unaltered
// while using it.
Json* findEntry(Json& activities, int64_t acId, int64_t conditionId) {
    for (Json& activity : activities)
        if (activity.value("acID", int64_t{0}) == acId)
            for (Json& entry : activity["condList"])
                if (entry.value("conditionID", int64_t{0}) == conditionId) return &entry;
    return nullptr;
}

Reply exchangeConditions(Call& call) {
    Account account = checkedPlayer(call);
    Json activities = activitiesOf(call, account);
    for (const Json& activity : activities)
        if (activity.value("acID", int64_t{0}) == call.number("acID"))
            return accepted({{"list", activity.value("condList", Json::array())}});
    // An unknown activity is still accepted, with a null list; a known one without conditions
    // gives an empty array.
    return accepted({{"list", nullptr}});
}

/// Takes the credits and counts the goods as bought; the game then receives them with its goods receipts.
Reply exchangeCredits(Call& call) {
    Account account = checkedPlayer(call);
    Json activities = activitiesOf(call, account);
    const Json* entry = findEntry(activities, call.number("acID"), call.number("conditionID"));
    if (!entry) return Json{{"code", -1}, {"msg", "There is no such exchange."}};
    // The dates stand on the activity, not on the entry found above, so its row is fetched as
    // well.
    const Json activity = findRow(activities, "acID", call.number("acID"));
    // A missing date sets no bound, and the exact seconds of beginTime and endTime still count as
    // open.
    if (activity.contains("beginTime") && call.now() < activity.value("beginTime", int64_t{0}))
        return Json{{"code", -1}, {"msg", "This event has not begun yet."}};
    if (activity.contains("endTime") && call.now() > activity.value("endTime", int64_t{0}))
        return Json{{"code", -1}, {"msg", "This event has ended."}};
    const int64_t times = call.number("times");
    // userExTimes was filled in by activitiesOf: an exchangeTime of 3 with 1 used leaves 2.
    const int64_t left = entry->value("exchangeTime", 0) - entry->value("userExTimes", 0);
    if (times < 1 || times > left) return Json{{"code", -1}, {"msg", "That many exchanges are not left."}};
    // condition1 lists goods of which conditionNum must be owned, and is skipped when empty;
    // condition2 lists goods that bar the exchange.
    const Json wanted = entry->value("condition1", Json::array()), refused = entry->value("condition2", Json::array());
    if ((!wanted.empty() && !ownsAll(account, wanted, entry->value("conditionNum", 0))) || !ownsNone(account, refused))
        return Json{{"code", -1}, {"msg", "The conditions of this exchange are not met."}};
    // Every cost is checked before the first is taken, as a shortage in a later one must not leave
    // earlier ones spent.
    for (const Json& consumed : entry->value("consume", Json::array()))
        if (specialGoodsOf(account, consumed.value("id", 0)) < costOf(times, consumed.value("num", int64_t{0})))
            return Json{{"code", -1}, {"msg", "You hold too few credits."}};

    for (const Json& consumed : entry->value("consume", Json::array()))
        addSpecialGoods(account, consumed.value("id", 0), -costOf(times, consumed.value("num", int64_t{0})));
    for (const Json& produced : entry->value("production", Json::array())) {
        const int id = produced.value("id", 0);
        // Output scales with the times: a num of 5 exchanged 3 times gives 15.
        const int count = static_cast<int>(costOf(times, produced.value("num", int64_t{0})));
        // Charge goods are the catalogue's, which the game collects by purchases too.
        if (id >= kFirstChargeGoods && id <= kLastChargeGoods) continue;
        // Special goods are counted here, and the game asks for its counts again; the mall's goods wait for their
        // receipts.
        if (id > kGoldId && id <= kLastSpecialGoods) {
            addSpecialGoods(account, id, count);
            continue;
        }
        // The id kGoldId itself also arrives here, since the test above starts just past it.
        addPurchase(account, id, count);
    }
    RecordEntry record = recordToChange(account, kCreditExchanges)[std::to_string(call.number("acID"))];
    if (!record->is_object()) record = Json::object();
    const std::string conditionId = std::to_string(call.number("conditionID"));
    // Stored under the same two keys that activitiesOf reads, so the next call sees these times as
    // used.
    record[conditionId] = record->value(conditionId, int64_t{0}) + times;
    touchLedger(account);
    return accepted({{"msg", "Exchanged."}, {"getGoods", {{"saveInfo", ledgerOf(call)}}}});
}

}  // namespace

void addMalls(Routes& routes) {
    routes.add(RouteKind::Players, "/buydiscountitem", buyDiscountItem);
    routes.addSigned(RouteKind::GamesOwn, "/siexchange/getActivitiesAndCond", [](Call& call) {
        call.checkSignedCode();
        // An event past its end is no longer offered; one still to come is, with its dates.
        Json offered = Json::array();
        // The activities are this call's own copy, so they can be moved into the answer.
        for (Json& activity : activitiesOf(call, call.account()))
            if (!activity.contains("endTime") || call.now() <= activity.value("endTime", int64_t{0}))
                offered.push_back(std::move(activity));
        return accepted({{"status", 1}, {"list", offered}});
    });
    routes.add(RouteKind::GamesOwn, "/siexchange/getCondition", exchangeConditions);
    routes.add(RouteKind::Players, "/siexchange/exchange", readsRecords(exchangeCredits, declined));
}

}  // namespace service
