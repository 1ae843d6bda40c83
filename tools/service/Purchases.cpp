/*
 * Keeps an account's gold, orders, purchases, owed goods and purchase keys as members of its Json
 * record. Functions that take the record as Json do the work; those at the end take an account
 * handle, fetch the record through `Registry::held` and forward to them. Payments live in two
 * places: `settleOrder` folds a paid order into the sums, while orders still held lie under
 * "orders", and the totals add both. An order must therefore count in one place at a time.
 * Purchase counts run for the account's whole life, and limits by day, week or month subtract a
 * mark noted in the period.
 */
#include "service/Ledger.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

#include "service/PurchaseRecords.h"
#include "service/Registry.h"

namespace service {

namespace {

/// The account's sums of its settled orders: their count and fen, the fen by China day, and the orders by goods id, by
/// activity and gift type, and by pop-up gift.
constexpr const char* kPaidOrders = "paidOrders";
// Member names inside the sums. `kByActivity` goes one level deeper than the others: activity,
// then gift type, then the count. They are stored in the record, so a renamed one no longer finds
// the sums already kept.
constexpr const char *kByDay = "fenByDay", *kGoods = "goods", *kByActivity = "activities", *kPopGifts = "popGifts";
/// An order that no activity's form named.
constexpr int64_t kNoActivity = -1;
constexpr int64_t kFenInYuan = 100;

// A missing key, a value that is no number and an `object` that is no object all read as 0, so
// callers need no checks of their own. A fraction is cut to its whole part: 6.9 reads as 6.
int64_t numberIn(const Json& object, const std::string& key) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_number() ? found->get<int64_t>() : 0;
}

// `sums` may be the null that `operator[]` has just made for a new member; it becomes an object
// here, which lets `settleOrder` pass nested members without preparing them.
void addTo(Json& sums, const std::string& key, int64_t amount) {
    if (!sums.is_object()) sums = Json::object();
    sums[key] = numberIn(sums, key) + amount;
}

// Only the boolean true counts as paid; a number 1 or the text "true" does not.
bool isPaid(const Json& order) {
    const auto paid = order.is_object() ? order.find("paid") : order.end();
    return paid != order.end() && *paid == true;
}

// Orders without an activity are summed under the key "-1", which keeps them apart from an
// activity numbered 0.
int64_t activityOf(const Json& order) {
    const auto found = order.is_object() ? order.find("activityID") : order.end();
    return found != order.end() && found->is_number() ? found->get<int64_t>() : kNoActivity;
}

// An id without an entry reads as 0. Unlike `numberIn`, an entry that holds text is not taken for
// 0: `value` throws on it.
int64_t counter(const Json& account, const char* group, int id) {
    // Null, as where a reader made the record and left it, is none.
    return objectIn(account, group).value(std::to_string(id), int64_t{0});
}

int64_t counter(const Json& account, const Record& record, int id) {
    return recordOf(account, record).value(std::to_string(id), int64_t{0});
}

}  // namespace

const Json& ordersOf(const Json& account) {
    return objectIn(account, "orders");
}

// Returns false, with nothing changed, for an unpaid order. `counted` says that the sums already
// hold the order, so only its pop-up gift may still need counting. The order is not removed from
// "orders" here, and while it lies in both places `fenPaid` and `paidOrdersOf` count it twice. For
// example, an order of 600 fen for goods 12 without an activity or gift type adds 1 to the count,
// 600 to the fen and to its day, 1 to goods "12" and 1 to activity "-1", gift type "0".
bool settleOrder(Json& account, const std::string& payId, Json& order, bool counted) {
    if (!isPaid(order)) return false;
    Json& sums = account[kPaidOrders];
    if (!sums.is_object()) sums = Json::object();
    if (!counted) {
        const int64_t fen = numberIn(order, "price");
        addTo(sums, "count", 1);
        addTo(sums, "fen", fen);
        // The day comes from `chinaDayOf`, as in `fenPaidByDay`; both must number the days alike,
        // or the lookups there miss these sums.
        addTo(sums[kByDay], std::to_string(chinaDayOf(numberIn(order, "paidAt"))), fen);
        addTo(sums[kGoods], std::to_string(numberIn(order, "goldID")), 1);
        addTo(sums[kByActivity][std::to_string(activityOf(order))], std::to_string(numberIn(order, "giftType")), 1);
    }
    // The gift counts the order once, whenever the log tied it: before the payment or after.
    if (order.contains(kTiedPopGift)) return true;
    // A log without a status reads as -1 and is passed over. If no log names the order yet, it
    // stays unmarked, and a later call with `counted` true can still tie it.
    for (const Json& log : objectIn(account, kPopGiftBuyLogs.member))
        if (log.is_object() && log.value("status", -1) == 0 && log.value("payID", "") == payId) {
            const int gift = log.value("gift_id", 0);
            addTo(sums[kPopGifts], std::to_string(gift), 1);
            // The mark makes later calls return before the search, and the break after it lets one
            // order count for one gift only, even where several logs name it.
            order[kTiedPopGift] = gift;
            break;
        }
    return true;
}

int64_t settledOrdersOf(const Json& account) {
    return numberIn(objectIn(account, kPaidOrders), "count");
}

Store::OrdersNamed ordersNamedIn(const Json& account) {
    return {numberIn(account, "ordersMade"), settledOrdersOf(account)};
}

int64_t paidOrdersOf(const Json& account) {
    int64_t paid = settledOrdersOf(account);
    for (const Json& order : ordersOf(account)) paid += isPaid(order);
    return paid;
}

int64_t fenPaid(const Json& account) {
    int64_t fen = fenSettled(account);
    for (const Json& order : ordersOf(account))
        if (isPaid(order)) fen += numberIn(order, "price");
    return fen;
}

int64_t fenSettled(const Json& account) {
    return numberIn(objectIn(account, kPaidOrders), "fen");
}

// The division comes after the summing, so parts of a yuan from several orders add up: two orders
// of 150 fen make 3 yuan, not 2. What remains below 100 fen is dropped.
int64_t yuanPaid(const Json& account) {
    return fenPaid(account) / kFenInYuan;
}

int vipLevelOf(const Call& call, const Json& account) {
    return vipLevelIn(table(call, "vip_levels"), account);
}

// Takes the highest level whose `payMoney` is reached, so the rows may stand in any order. A row
// without `payMoney` is reached by everyone, and an account that reaches no row has level 0.
int vipLevelIn(const Json& levels, const Json& account) {
    const int64_t yuan = yuanPaid(account);
    int reached = 0;
    for (const Json& level : levels)
        if (level.is_object() && yuan >= level.value("payMoney", int64_t{0}))
            reached = std::max(reached, level.value("level", 0));
    return reached;
}

// Both ends of the period are inclusive, in seconds. Days inside it come from the sums, and a day
// cut by either end is added up order by order. From noon of day 10 to noon of day 13, days 11 and
// 12 are read from the sums, while days 10 and 13 are read from the store. Orders still held in
// the account are in neither, so they are added last. An unknown token or an empty period gives an
// empty map.
std::map<int64_t, int64_t> fenPaidByDay(const Store& store, const std::string& token, int64_t begin, int64_t end) {
    std::map<int64_t, int64_t> days;
    const Json* found = Registry::rowOf(store, token);
    // Nothing is paid before the first day, nor so late that its day could not be counted.
    begin = std::max(begin, chinaDayStart(0));
    end = std::min(end, std::numeric_limits<int64_t>::max() - 2 * kSecondsPerDay);
    if (!found || begin > end) return days;
    const Json& account = *found;
    const int64_t firstDay = chinaDayOf(begin), lastDay = chinaDayOf(end);
    // As `end` is inclusive, a day is whole when the period reaches its last second, one before
    // the next day's start. Asking for that next start is why `end` is kept well below the 64-bit
    // maximum.
    const auto whole = [&](int64_t day) { return begin <= chinaDayStart(day) && chinaDayStart(day + 1) - 1 <= end; };
    // The days that the period holds whole, from the sums.
    const int64_t firstWhole = whole(firstDay) ? firstDay : firstDay + 1;
    // For a period within a single cut day, say day 5, the first whole day becomes 6 and the last
    // 4, so the loop below does not run.
    const int64_t lastWhole = whole(lastDay) ? lastDay : lastDay - 1;
    const auto& sums = objectIn(objectIn(account, kPaidOrders), kByDay).get_ref<const Json::object_t&>();
    // Keyed by the day's number as text: the days of one length of number lie in order, so each length is one range
    // of keys to look up, and the days before or after the period are never walked.
    for (int64_t least = firstWhole; least <= lastWhole;) {
        // For days 95 to 120, the first pass has `longer` 100 and looks up "95" to "99"; the
        // second has `longer` 1000 and looks up "100" to "120". One range would not do, since
        // "100" sorts before "95" as text.
        const std::string lowest = std::to_string(least);
        int64_t longer = 1;  // the least number of more digits; the days are far from 64 bits
        for (size_t digit = 0; digit < lowest.size(); ++digit) longer *= 10;
        const int64_t most = std::min(lastWhole, longer - 1);
        const auto beyond = sums.upper_bound(std::to_string(most));
        for (auto member = sums.lower_bound(lowest); member != beyond; ++member) {
            const std::string& key = member->first;
            int64_t day = 0;
            const auto [last, error] = std::from_chars(key.data(), key.data() + key.size(), day);
            // A range of text also holds longer keys: "950" lies between "95" and "99". The parsed
            // number is therefore checked against the range again, and a key that is not a number
            // to its end is skipped.
            if (error == std::errc() && last == key.data() + key.size() && least <= day && day <= most)
                days[day] += member->second.is_number() ? member->second.get<int64_t>() : 0;
        }
        // Either the first number with one more digit or a day past `lastWhole`, which ends the
        // loop.
        least = most + 1;
    }
    // The one or two that it cuts, from the orders paid on them alone.
    const auto addOrder = [&](const Json& order) {
        // The period is checked here because the orders held in the account, passed in at the end,
        // come from any time.
        if (const int64_t paidAt = numberIn(order, "paidAt"); isPaid(order) && begin <= paidAt && paidAt <= end)
            days[chinaDayOf(paidAt)] += numberIn(order, "price");
    };
    // A period that ends within its first day stops at `end` rather than at the end of that day.
    // The second reading is skipped when both ends fall on one day, as this one has already
    // covered it.
    if (firstWhole != firstDay)
        store.settledOrdersPaid(token, begin, std::min(end, chinaDayStart(firstDay + 1) - 1), addOrder);
    if (lastWhole != lastDay && lastDay != firstDay)
        store.settledOrdersPaid(token, chinaDayStart(lastDay), end, addOrder);
    for (const Json& order : ordersOf(account)) addOrder(order);
    return days;
}

// Goods appear once however often they were bought. An order without a `goldID` was summed under
// "0", so 0 can be in the set. Keys that do not begin with a number are left out.
std::set<int64_t> paidGoodsOf(const Json& account) {
    std::set<int64_t> goods;
    for (const auto& [id, count] : objectIn(objectIn(account, kPaidOrders), kGoods).items()) {
        int64_t goldId = 0;
        if (std::from_chars(id.data(), id.data() + id.size(), goldId).ec == std::errc()) goods.insert(goldId);
    }
    for (const Json& order : ordersOf(account))
        if (isPaid(order)) goods.insert(numberIn(order, "goldID"));
    return goods;
}

// Works on a copy of the settled counts, so adding the held orders leaves the account's sums as
// they were. The result maps the gift type, as text, to the number of paid orders.
Json paidInActivity(const Json& account, int64_t activityId) {
    Json paid = objectIn(objectIn(objectIn(account, kPaidOrders), kByActivity), std::to_string(activityId));
    for (const Json& order : ordersOf(account))
        if (isPaid(order) && activityOf(order) == activityId) {
            const std::string gift = std::to_string(numberIn(order, "giftType"));
            paid[gift] = numberIn(paid, gift) + 1;
        }
    return paid;
}

int64_t settledPopGiftOrders(const Json& account, int giftId) {
    return numberIn(objectIn(objectIn(account, kPaidOrders), kPopGifts), std::to_string(giftId));
}

// An account whose gold was never written holds the starting gold. `goldKeptBy` tells that case
// apart from an account that keeps the same amount.
int64_t goldOf(const Json& account) {
    return account.value(kHeldGold.member, int64_t{kStartingGold});
}

std::optional<int64_t> goldKeptBy(const Json& account) {
    if (!account.contains(kHeldGold.member)) return std::nullopt;
    return goldOf(account);
}

// The first change also writes down the starting gold, since the new amount is built on `goldOf`.
// A negative `amount` is a spend: -30 lowers the gold by 30 and raises `goldSpent` by 30. The
// balance is not compared with the spend here, so that belongs before the call.
void addGold(Json& account, int64_t amount) {
    account["gold"] = goldOf(account) + amount;
    // The spending boards rank by it.
    if (amount < 0) account["goldSpent"] = account.value("goldSpent", int64_t{0}) - amount;
    touchLedger(account);
}

int purchasesOf(const Json& account, int goldId) {
    return static_cast<int>(counter(account, "purchases", goldId));
}

namespace {

// These numbers are matched against the gifts' `time_limit`, and `directShopLimit` derives them
// from a pack's type, so they cannot be renumbered alone.
enum Period { kLifetime = 0, kDaily = 1, kWeekly = 2, kMonthly = 3 };

/// The period that a limit counts in, as a number that changes when the next begins; China's calendar.
int64_t periodOf(int64_t limit, int64_t now) {
    const int64_t day = chinaDayOf(now);
    if (limit == kDaily) return day;
    // 1970-01-01 was a Thursday; weeks begin on Monday.
    if (limit == kWeekly) return (day + 3) / 7;
    if (limit == kMonthly) {
        const std::tm date = chinaCalendar(now);
        // Months are counted through, so the number rises by one across a new year as well:
        // December 2023 is 123 * 12 + 11 = 1487 and January 2024 is 124 * 12 + 0 = 1488.
        return int64_t{date.tm_year} * 12 + date.tm_mon;
    }
    // A limit of any other number is treated as one for life: the period stays 0 and never begins
    // anew.
    return kLifetime;
}

/// The purchases that the account had made when the gift's period that holds now began, where the account noted them.
std::optional<int64_t> boughtBeforePeriod(const Call& call, const Json& account, const Json& gift, int64_t& period) {
    // Set before any return, because `markLimitedPeriod` needs the current period exactly when
    // there is no mark for it. A mark left from an earlier period counts as no mark.
    period = periodOf(gift.value("time_limit", 0), call.now());
    const Json mark = objectIn(account, "limitGiftPeriods").value(std::to_string(gift.value("id", 0)), Json());
    if (!mark.is_object() || mark.value("period", int64_t{-1}) != period) return std::nullopt;
    return mark.value("before", int64_t{0});
}

}  // namespace

// Counts unpaid orders that still hold a place against a limit: opened for some goods, not
// cancelled, younger than `kUnpaidOrderHolds` and accepted by `of`. The mere presence of
// "cancelled" rules an order out, whatever its value. `except` names an order to leave out, so
// that an order being judged does not count against itself.
int64_t ordersInFlight(const Call& call, const Json& account, const std::function<bool(const Json& order)>& of,
                       const std::string& except) {
    int64_t inFlight = 0;
    for (const auto& [payId, order] : ordersOf(account).items()) {
        if (payId == except || !order.is_object() || isPaid(order) || !order.contains("goldID") ||
            order.contains("cancelled"))
            continue;
        // An order recorded before the service noted the time counts from when it was opened.
        const int64_t recorded =
            order.contains("recordedAt") ? numberIn(order, "recordedAt") : numberIn(order, "opened");
        // `of` receives the element inside the account, not a copy; `popGiftPurchases` depends on
        // this, as it compares addresses.
        if (call.now() - recorded < kUnpaidOrderHolds && of(order)) ++inFlight;
    }
    return inFlight;
}

// Adds purchases for gold, settled orders and orders still held. The settled ones come from the
// count that `settleOrder` keeps, so a log whose order is no longer held is passed over below;
// counting it too would double it.
int64_t popGiftPurchases(const Call& call, const Json& account, int giftId, const std::string& except) {
    const Json& record = objectIn(objectIn(account, "popGifts"), std::to_string(giftId));
    int64_t bought = numberIn(record, "gold_buys") + settledPopGiftOrders(account, giftId);
    // Those still in memory are counted by their logs: paid, or in flight.
    const Json& orders = ordersOf(account);
    // Addresses of unpaid orders inside the account, which stay good because nothing changes the
    // account during this call. Being a set, it counts an order named by two logs once.
    std::set<const Json*> tied;
    for (const Json& log : objectIn(account, kPopGiftBuyLogs.member)) {
        if (!log.is_object() || log.value("gift_id", 0) != giftId || log.value("status", -1) != 0) continue;
        const auto order = orders.find(log.value("payID", ""));
        if (order == orders.end()) continue;
        if (isPaid(*order))
            ++bought;
        else
            tied.insert(&*order);
    }
    return bought + ordersInFlight(
                        call, account, [&](const Json& order) { return tied.contains(&order); }, except);
}

// With a limit of 5, 12 purchases in all, 10 of them before the period, and one order in flight, 5
// - (12 - 10) - 1 = 2 are left. Without a mark for the current period `before` equals `total`, so
// none counts as bought in it. The result does not go below 0.
int64_t limitedPurchasesLeft(const Call& call, const Json& account, const Json& gift, const std::string& except) {
    int64_t period = 0;
    const int goldId = gift.value("id", 0);
    const int64_t total = purchasesOf(account, goldId);
    const int64_t before = boughtBeforePeriod(call, account, gift, period).value_or(total);
    const int64_t inFlight = ordersInFlight(
        call, account, [goldId](const Json& order) { return numberIn(order, "goldID") == goldId; }, except);
    return std::max<int64_t>(gift.value("buy_limit", 0) - (total - before) - inFlight, 0);
}

// The purchases counted at the start of a period are kept in the account, so that a new period starts from none.
int64_t markLimitedPeriod(const Call& call, Json& account, const Json& gift) {
    // Must run before `addPurchase` for the same goods. With 12 purchases so far, marking first
    // notes 12 and the next purchase counts against the limit; marking afterwards would note 13
    // and that purchase would go uncounted. A mark of the current period is left as it is, so
    // repeated calls do not move it.
    int64_t period = 0;
    if (!boughtBeforePeriod(call, account, gift, period))
        account["limitGiftPeriods"][std::to_string(gift.value("id", 0))] = {
            {"period", period}, {"before", purchasesOf(account, gift.value("id", 0))}};
    return limitedPurchasesLeft(call, account, gift);
}

// Gives a pack the shape of a limited gift, so that `limitedPurchasesLeft` serves both. Pack types
// 1, 2, 3 and 4 become the limits for life, day, week and month; a type below 1 is held at 0, for
// life.
Json directShopLimit(const Json& pack) {
    return {{"id", pack.value("key", 0)},
            {"time_limit", std::max(pack.value("goodType", 1) - 1, 0)},
            {"buy_limit", pack.value("times", 0)}};
}

Json limitGiftEntry(const Call& call, const Json& account, const Json& gift, const std::string& except) {
    return {{"gold_id", gift.value("id", 0)},
            {"is_display", gift.value("is_display", 1)},
            {"sum_limit", limitedPurchasesLeft(call, account, gift, except)},
            {"time_limit", gift.value("time_limit", 0)}};
}

// `extimes` is the number used up, not the number left: with 5 times and 2 left it is 3, and
// orders in flight are part of it. The end time is sent in milliseconds in place of the pack's
// text, which is read from `pack` because the copy has already lost it.
Json directShopEntry(const Call& call, const Json& account, const Json& pack, const std::string& except) {
    const int key = pack.value("key", 0), times = pack.value("times", 0);
    Json shown = pack;
    shown.erase("endTime");
    shown["gold_id"] = key;
    shown["extimes"] = times - limitedPurchasesLeft(call, account, directShopLimit(pack), except);
    shown["endTimeStamp"] = chinaTimeSeconds(pack.value("endTime", "")) * 1000;
    return shown;
}

// The count is never reset for a new period. Limits subtract their mark from it, and
// `receiveGoods` takes it as the most that can be received as bought.
void addPurchase(Json& account, int goldId, int count) {
    const int times = purchasesOf(account, goldId) + count;
    account["purchases"][std::to_string(goldId)] = times;
    touchLedger(account);
}

void noteMallPurchase(Json& account, int goldId, int64_t count) {
    recordToChange(account, kMallBought)[std::to_string(goldId)] = counter(account, kMallBought, goldId) + count;
}

void oweGoods(Json& account, int goldId, int count) {
    const int64_t owed = counter(account, kOwedGoods, goldId) + count;
    recordToChange(account, kOwedGoods)[std::to_string(goldId)] = owed;
}

// Kept apart from the owed goods: `receiveGoods` draws on these for `ReceiptOf::Pieces` alone.
void owePieces(Json& account, int goldId, int64_t pieces) {
    account["owedPieces"][std::to_string(goldId)] = counter(account, "owedPieces", goldId) + pieces;
}

// Decides first and writes last, so false leaves the account unchanged. `received` is the caller's
// number of bought goods received before this receipt. Pieces draw only on owed pieces, rewards
// only on owed goods and purchases only on what was bought; otherwise owed goods are used first.
// With 10 bought, 7 received, 2 owed and a receipt of 4, two come from the owed and two from the
// bought, which fits the 3 remaining, and `receivedGoods` becomes at least 9.
bool receiveGoods(Json& account, int goldId, int64_t received, int64_t count, ReceiptOf of) {
    if (count < 1 || received < 0) return false;
    if (of == ReceiptOf::Pieces) {
        const int64_t owed = counter(account, "owedPieces", goldId);
        if (count > owed) return false;
        account["owedPieces"][std::to_string(goldId)] = owed - count;
        return true;
    }
    const int64_t owed = std::max<int64_t>(counter(account, kOwedGoods, goldId), 0);
    const int64_t fromOwed = of == ReceiptOf::Purchases ? 0 : std::min(owed, count);
    const int64_t bought = std::max(purchasesOf(account, goldId), 0), fromBought = count - fromOwed;
    // Testing `received > bought` first keeps the difference from going negative, and subtracting
    // rather than adding means that a huge `received` cannot overflow.
    if (fromBought > 0 && (of == ReceiptOf::Rewards || received > bought || fromBought > bought - received))
        return false;
    if (fromOwed > 0) recordToChange(account, kOwedGoods)[std::to_string(goldId)] = owed - fromOwed;
    // The kept number only rises. If it stands at 7, a receipt that says 3 were received and takes
    // 1 more leaves it at 7.
    if (fromBought > 0 && received + fromBought > counter(account, "receivedGoods", goldId))
        account["receivedGoods"][std::to_string(goldId)] = received + fromBought;
    return true;
}

std::string winKey(int64_t stage, const std::string& battle) {
    return battle.empty() ? std::to_string(stage) : fmt::format("{}/{}", stage, battle);
}

// Undoes `winKey`. Only the first slash divides, so a battle may hold slashes itself: "12/a/b"
// gives stage 12 and battle "a/b". Without a slash the battle is empty.
std::pair<int64_t, std::string> wonIn(const std::string& win) {
    const size_t slash = win.find('/');
    return {std::atoll(win.substr(0, slash).c_str()), slash == std::string::npos ? "" : win.substr(slash + 1)};
}

// Owed units are kept by game, then win, then goods id. The levels that do not exist yet are made
// on the way, and a new entry starts from 0.
void oweToAWin(Json& account, const std::string& game, const std::string& win, int goldId, int64_t count) {
    Json& games = account[kGameOwed.member];
    if (!games.is_object()) games = Json::object();
    Json& owed = games[game][win][std::to_string(goldId)];
    owed = (owed.is_number_integer() ? owed.get<int64_t>() : 0) + count;
}

// Leaves out entries of 0 or less, so an empty result means that nothing more is owed;
// `receiveFromAWin` uses that to tell when a win is finished.
Json owedToAWin(const Json& account, const std::string& game, const std::string& win) {
    const Json& games = objectIn(account, kGameOwed.member);
    const auto played = games.find(game);
    if (played == games.end() || !played->is_object()) return Json::object();
    const auto won = played->find(win);
    if (won == played->end() || !won->is_object()) return Json::object();
    Json owed = Json::object();
    for (const auto& [goldId, units] : won->items())
        if (units.is_number_integer() && units.get<int64_t>() > 0) owed[goldId] = units;
    return owed;
}

// Counts the wins kept, without looking at their units. This works because `receiveFromAWin` drops
// a win once its last goods are received.
size_t winsOwing(const Json& account, const std::string& game) {
    const Json& games = objectIn(account, kGameOwed.member);
    const auto played = games.find(game);
    return played == games.end() || !played->is_object() ? 0 : played->size();
}

// Checks that the game is there before using `[]`, which would otherwise create it. The game goes
// with its last win, so no empty games pile up in the record.
void forgetTheWinsOwing(Json& account, const std::string& game, const std::string& win) {
    const auto games = account.find(kGameOwed.member);
    if (games == account.end() || !games->is_object() || !games->contains(game)) return;
    Json& played = (*games)[game];
    if (played.is_object()) played.erase(win);
    if (!played.is_object() || played.empty()) games->erase(game);
}

bool receiveFromAWin(Json& account, const std::string& game, const std::string& win, int goldId, int64_t count) {
    if (count < 1) return false;
    const int64_t owed = owedToAWin(account, game, win).value(std::to_string(goldId), int64_t{0});
    if (count > owed) return false;
    // At this point `owed` is at least 1, so the game and the win exist and `[]` creates neither.
    Json& stages = account[kGameOwed.member][game];
    stages[win][std::to_string(goldId)] = owed - count;
    // Dropping the win can erase the whole game, and `stages` with it, so `stages` must not be
    // used after this.
    if (owedToAWin(account, game, win).empty()) forgetTheWinsOwing(account, game, win);
    return true;
}

namespace {

// A full receipt leaves an entry of 0 behind in the owed records; such entries are hidden here.
Json positiveIn(const Json& owing) {
    Json owed = Json::object();
    for (const auto& [goldId, units] : owing.items())
        if (units.is_number_integer() && units.get<int64_t>() > 0) owed[goldId] = units;
    return owed;
}

}  // namespace

Json owedGoodsOf(const Json& account) {
    return positiveIn(recordOf(account, kOwedGoods));
}

Json owedPiecesOf(const Json& account) {
    return positiveIn(objectIn(account, "owedPieces"));
}

int64_t specialGoodsOf(const Json& account, int goldId) {
    return counter(account, "specialGoods", goldId);
}

const Json& specialGoodsOf(const Json& account) {
    return objectIn(account, kSpecialGoods.member);
}

void addSpecialGoods(Json& account, int goldId, int64_t count) {
    const int64_t held = specialGoodsOf(account, goldId) + count;
    account["specialGoods"][std::to_string(goldId)] = held;
}

// `addGold` and `addPurchase` raise the version; changes to owed goods, special goods or mall
// purchases in this code do not.
void touchLedger(Json& account) {
    account["ledgerVersion"] = account.value("ledgerVersion", 0) + 1;
}

// The two lists differ in their source: purchases come from the account, so only goods with an
// entry appear, while gifts come from the table, so an unused gift appears with `used` 0.
Json ledgerOf(const Call& call) {
    const Json& account = Registry::held(call.account());
    Json purchases = Json::array(), gifts = Json::array();
    const Json& bought = objectIn(account, "purchases");
    // `std::stoi` throws on a key that is no number, so the members of "purchases" must be ids
    // written as text, as `addPurchase` writes them.
    for (const auto& [id, times] : bought.items())
        purchases.push_back({{"id", std::stoi(id)}, {"times", times}, {"amount", 0}});
    for (const Json& gift : table(call, "exchange_gift")) {
        const int id = gift.value("giftID", 0);
        gifts.push_back({{"giftID", id}, {"times", 1}, {"used", counter(account, kUsedGifts, id)}});
    }
    return {{"gold_num", goldOf(account)},
            {"buy_list", purchases},
            {"gift_list", gifts},
            {"eggs_list", listRecordOf(account, kShownOffers)}};
}

namespace {

// The result points into the account's key list and is no longer good once `keepPurchaseKey`
// replaces that list. Null means that the key is not known.
const Json* purchaseKeyed(const Json& account, const std::string& key) {
    for (const Json& kept : listRecordOf(account, kPurchaseKeys))
        if (kept.is_object() && kept.value("key", "") == key) return &kept;
    return nullptr;
}

/// Adds the key's entry to those kept: the keys of the latest `kPurchaseKeysKept` answered purchases, older ones
/// forgotten first, and every key given up until `kGivenUpKeptSeconds` have passed since, whatever the purchases after
/// it. A key that an older service gave up, which says not when, counts from now.
void keepPurchaseKey(Json& account, Json entry, int64_t now) {
    RecordEntry keys = listRecordToChange(account, kPurchaseKeys);
    Json kept = Json::array({std::move(entry)});
    // The new entry takes one of the places itself. If three were kept, a new answered key would
    // leave room for the two latest answered before it. A key given up takes no place.
    size_t answered = kept[0].value("givenUp", false) ? 0 : 1;
    const Json& before = *keys;
    for (auto older = before.rbegin(); older != before.rend(); ++older) {
        if (!older->is_object()) continue;
        Json each = *older;
        if (each.value("givenUp", false)) {
            // The time is written into the copy that is kept, so a key without one starts its wait
            // once and not anew at each call.
            if (!each.contains("at")) each["at"] = now;
            if (now - each.value("at", now) > kGivenUpKeptSeconds) continue;
        } else if (++answered > kPurchaseKeysKept) {
            continue;
        }
        kept.push_back(std::move(each));
    }
    // The list was gathered from newest to oldest, while the record keeps the oldest first; the
    // backward walk above relies on that order.
    std::reverse(kept.begin(), kept.end());
    keys = std::move(kept);
}

}  // namespace

bool purchaseGivenUp(const Json& account, const std::string& key) {
    const Json* kept = purchaseKeyed(account, key);
    return kept && kept->value("givenUp", false);
}

// Nothing is returned for an unknown key, for one given up and for one answered without an object.
// `purchaseAnswered` tells the last case from the others.
std::optional<Json> firstPurchaseAnswer(const Json& account, const std::string& key) {
    const Json* kept = purchaseKeyed(account, key);
    if (!kept || kept->value("givenUp", false)) return std::nullopt;
    const auto answer = kept->find("answer");
    if (answer == kept->end() || !answer->is_object()) return std::nullopt;
    return *answer;
}

bool purchaseAnswered(const Json& account, const std::string& key) {
    const Json* kept = purchaseKeyed(account, key);
    return kept && !kept->value("givenUp", false);
}

// The first entry for a key stands. A second answer does not replace it, and an answer noted for a
// key already given up does not bring that key back.
void notePurchaseAnswered(Json& account, const std::string& key, bool made, const Json& answer, int64_t now) {
    if (purchaseKeyed(account, key)) return;
    Json entry{{"key", key}, {"made", made}};
    if (answer.is_object()) entry["answer"] = answer;
    keepPurchaseKey(account, std::move(entry), now);
}

// Asking about an unknown key gives it up, which makes "notMade" lasting: `purchaseGivenUp` then
// reports true for as long as the entry is kept. `kept` is read after the call only if it was
// found, in which case the list was not replaced.
std::string purchaseOutcome(Json& account, const std::string& key, int64_t now) {
    const Json* kept = purchaseKeyed(account, key);
    if (!kept) keepPurchaseKey(account, {{"key", key}, {"made", false}, {"givenUp", true}, {"at", now}}, now);
    return kept && kept->value("made", false) ? "made" : "notMade";
}

// From here on, overloads that change the record take `Account` by value, and those that only read
// take a const reference to `Account` or `OtherAccount`.
std::string purchaseOutcome(Account account, const std::string& key, int64_t now) {
    return purchaseOutcome(Registry::held(account), key, now);
}

// Returns a reference into the held record, not a copy, so later changes to the orders show
// through it.
const Json& ordersOf(const Account& account) {
    return ordersOf(Registry::held(account));
}

int64_t settledOrdersOf(const Account& account) {
    return settledOrdersOf(Registry::held(account));
}

int64_t paidOrdersOf(const Account& account) {
    return paidOrdersOf(Registry::held(account));
}

int64_t fenSettled(const Account& account) {
    return fenSettled(Registry::held(account));
}

int64_t yuanPaid(const Account& account) {
    return yuanPaid(Registry::held(account));
}

std::set<int64_t> paidGoodsOf(const Account& account) {
    return paidGoodsOf(Registry::held(account));
}

Json paidInActivity(const Account& account, int64_t activityId) {
    return paidInActivity(Registry::held(account), activityId);
}

int64_t settledPopGiftOrders(const Account& account, int giftId) {
    return settledPopGiftOrders(Registry::held(account), giftId);
}

int64_t popGiftPurchases(const Call& call, const Account& account, int giftId, const std::string& except) {
    return popGiftPurchases(call, Registry::held(account), giftId, except);
}

int64_t goldOf(const Account& account) {
    return goldOf(Registry::held(account));
}

std::optional<int64_t> goldKeptBy(const Account& account) {
    return goldKeptBy(Registry::held(account));
}

void addGold(Account account, int64_t amount) {
    addGold(Registry::held(account), amount);
}

int purchasesOf(const Account& account, int goldId) {
    return purchasesOf(Registry::held(account), goldId);
}

void addPurchase(Account account, int goldId, int count) {
    addPurchase(Registry::held(account), goldId, count);
}

int64_t ordersInFlight(const Call& call, const Account& account, const std::function<bool(const Json& order)>& of,
                       const std::string& except) {
    return ordersInFlight(call, Registry::held(account), of, except);
}

int64_t limitedPurchasesLeft(const Call& call, const Account& account, const Json& gift, const std::string& except) {
    return limitedPurchasesLeft(call, Registry::held(account), gift, except);
}

int64_t markLimitedPeriod(const Call& call, Account account, const Json& gift) {
    return markLimitedPeriod(call, Registry::held(account), gift);
}

Json limitGiftEntry(const Call& call, const Account& account, const Json& gift, const std::string& except) {
    return limitGiftEntry(call, Registry::held(account), gift, except);
}

Json directShopEntry(const Call& call, const Account& account, const Json& pack, const std::string& except) {
    return directShopEntry(call, Registry::held(account), pack, except);
}

void noteMallPurchase(Account account, int goldId, int64_t count) {
    noteMallPurchase(Registry::held(account), goldId, count);
}

void oweGoods(Account account, int goldId, int count) {
    oweGoods(Registry::held(account), goldId, count);
}

void owePieces(Account account, int goldId, int64_t pieces) {
    owePieces(Registry::held(account), goldId, pieces);
}

void oweToAWin(Account account, const std::string& game, const std::string& win, int goldId, int64_t count) {
    oweToAWin(Registry::held(account), game, win, goldId, count);
}

Json owedToAWin(const Account& account, const std::string& game, const std::string& win) {
    return owedToAWin(Registry::held(account), game, win);
}

size_t winsOwing(const Account& account, const std::string& game) {
    return winsOwing(Registry::held(account), game);
}

void forgetTheWinsOwing(Account account, const std::string& game, const std::string& win) {
    forgetTheWinsOwing(Registry::held(account), game, win);
}

bool receiveFromAWin(Account account, const std::string& game, const std::string& win, int goldId, int64_t count) {
    return receiveFromAWin(Registry::held(account), game, win, goldId, count);
}

bool receiveGoods(Account account, int goldId, int64_t received, int64_t count, ReceiptOf of) {
    return receiveGoods(Registry::held(account), goldId, received, count, of);
}

Json owedGoodsOf(const Account& account) {
    return owedGoodsOf(Registry::held(account));
}

Json owedPiecesOf(const Account& account) {
    return owedPiecesOf(Registry::held(account));
}

int64_t specialGoodsOf(const Account& account, int goldId) {
    return specialGoodsOf(Registry::held(account), goldId);
}

const Json& specialGoodsOf(const Account& account) {
    return specialGoodsOf(Registry::held(account));
}

void addSpecialGoods(Account account, int goldId, int64_t count) {
    addSpecialGoods(Registry::held(account), goldId, count);
}

void touchLedger(Account account) {
    touchLedger(Registry::held(account));
}

// The overloads for `OtherAccount` only read: levels, fen paid and the state of purchase keys.
int vipLevelIn(const Json& levels, const OtherAccount& account) {
    return vipLevelIn(levels, Registry::held(account));
}

int vipLevelOf(const Call& call, const OtherAccount& account) {
    return vipLevelOf(call, Registry::held(account));
}

int64_t fenPaid(const OtherAccount& account) {
    return fenPaid(Registry::held(account));
}

bool purchaseGivenUp(const OtherAccount& account, const std::string& key) {
    return purchaseGivenUp(Registry::held(account), key);
}

std::optional<Json> firstPurchaseAnswer(const OtherAccount& account, const std::string& key) {
    return firstPurchaseAnswer(Registry::held(account), key);
}

bool purchaseAnswered(const OtherAccount& account, const std::string& key) {
    return purchaseAnswered(Registry::held(account), key);
}

// Takes `Account`, unlike the key functions just above, because it writes to the key list.
void notePurchaseAnswered(Account account, const std::string& key, bool made, const Json& answer, int64_t now) {
    notePurchaseAnswered(Registry::held(account), key, made, answer, now);
}

}  // namespace service
