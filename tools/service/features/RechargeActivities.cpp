/*
 * Answers the requests to list, sum up and claim the rewards of two kinds of recharge activity. No
 * running total is stored: each request takes the activity's row, turns its times into a Period
 * and adds up the paid orders again through paidByDay. The lists show what is reached beside what
 * is already claimed. The claims repeat those checks on the server's side, add the claim period,
 * and mark the claim before granting. Both kinds share the helpers and differ in the table, the id
 * key and the claims record that they pass in.
 */
#include <fmt/format.h>

#include <map>

#include "service/Ledger.h"
#include "service/Routes.h"

/// The recharge activities: an accumulated one sums the account's paid orders within its period, and each tier whose
/// sum is reached may be claimed once; a daily one counts what is paid on each day, and the days. The activities are
/// the rows of `json/pay_activities` and `json/day_pay_activities`, their times China's; the claims are kept in
/// `payActivityClaims` and `dayPayClaims`.
namespace service {
namespace {

// The "status" values of the reward lists. They say whether a reached reward was taken; one not
// reached has no entry in those lists at all.
constexpr int kUnclaimed = 0, kClaimed = 1;
// Stands in a gift's "curDay" for a gift that is tied to no day, and is the default when the row
// has none. It cannot clash with a real day, since paidByDay numbers days from 1.
constexpr int kAnyDay = 0;

// A span in seconds, used both for the time in which payments count and for the time in which
// rewards may be claimed. An activity has one of each, and they may differ.
struct Period {
    int64_t begin = 0, end = 0;

    // Both ends belong to the period: with begin 100 and end 200, the moments 100 and 200 are held
    // and 201 is not.
    bool holds(int64_t moment) const { return begin <= moment && moment <= end; }
};

// The two names choose which of the activity's periods is read: "payBegin" and "payEnd" for
// payments, "rewardBegin" and "rewardEnd" for claims.
Period periodOf(const Json& activity, const char* begin, const char* end) {
    return {chinaTimeSeconds(activity.value(begin, "")), chinaTimeSeconds(activity.value(end, ""))};
}

/// Fen paid in the period on each of its China days, by the day's number from 1: a day that the period begins or ends
/// within counts only what was paid in the period.
std::map<int64_t, int64_t> paidByDay(const Call& call, const Period& period) {
    std::map<int64_t, int64_t> days;
    // Day 1 is the China day on which the period begins, even if it begins late in that day. If
    // that day has the number 100, a payment on day 102 is filed under 102 - 100 + 1 = 3, which is
    // what a gift's "curDay" is compared with.
    const int64_t first = chinaDayOf(period.begin);
    call.account();  // refuses a token that the service never gave out
    for (const auto& [day, fen] : fenPaidByDay(call.store, call.token(), period.begin, period.end))
        days[day - first + 1] = fen;
    return days;
}

// The sum over all days of the period, in fen, so the "summoney" of a tier is in fen too. Without
// payments it is 0.
int64_t paidIn(const Call& call, const Period& period) {
    int64_t fen = 0;
    for (const auto& [day, paid] : paidByDay(call, period)) fen += paid;
    return fen;
}

/// Days of the period on which at least the activity's least recharge was paid in it.
int64_t rechargeDays(const Call& call, const Json& activity) {
    // At least 1 fen is asked for even if the row says 0 or less, so that a day with nothing paid
    // can never count. With a "minPay" of 600, days of 600, 599 and 1200 fen count as 2.
    const int64_t least = std::max<int64_t>(activity.value("minPay", 1), 1);
    int64_t days = 0;
    for (const auto& [day, paid] : paidByDay(call, periodOf(activity, "payBegin", "payEnd"))) days += paid >= least;
    return days;
}

/// A reward list as the game reads it: "rewardID_nST" and "rewardNum_nST" from 1.
void putRewards(Json& entry, const Json& rewards, int columns) {
    // Every column is written, also those beyond the list: two rewards in four columns leave the
    // third and fourth with the id -1 and the number 0. The columns count from 1 but the list from
    // 0, hence the column - 1.
    for (int column = 1; column <= columns; ++column) {
        const Json reward = column <= static_cast<int>(rewards.size()) ? rewards[column - 1] : Json();
        entry[fmt::format("rewardID_{}ST", column)] = reward.is_object() ? reward.value("id", -1) : -1;
        entry[fmt::format("rewardNum_{}ST", column)] = reward.is_object() ? reward.value("num", 0) : 0;
    }
}

/// Special goods are counted at once; goods of the mall wait for the game's goods receipt.
void grant(Account account, const Json& rewards) {
    for (const Json& reward : rewards) {
        const int id = reward.value("id", -1), count = reward.value("num", 0);
        // An id of -1 means no reward and ends the list, so nothing after it is granted; a count
        // of 0 or less passes over that one reward only.
        if (id == -1) return;
        if (count <= 0) continue;
        if (GoldId::isCountedReward(id))
            addSpecialGoods(account, id, count);
        else
            oweGoods(account, id, count);
    }
}

// The row whose id equals the request's "actID", or null if there is none; callers must test for
// null before they read periods or gifts from it.
Json activityOf(const Call& call, const char* table_, const char* idKey) {
    return findRow(table(call, table_), idKey, call.number("actID"));
}

// Claims are kept by activity and then by gift, as in {"3": {"600": true}}. The presence of the
// gift's key is what counts, not its value, and an activity without claims reads as an empty
// object.
bool claimed(const Account& account, const Record& claims, int64_t activityId, const std::string& gift) {
    return recordOf(account, claims).value(std::to_string(activityId), Json::object()).contains(gift);
}

// Must build the same keys as claimed() looks up; a key written differently would let the reward
// be claimed again.
void markClaimed(Account account, const Record& claims, int64_t activityId, const std::string& gift) {
    recordToChange(account, claims)[std::to_string(activityId)][gift] = true;
}

// Accumulated recharges.

constexpr int kPayTierRewards = 7;

Reply payActivityList(Call& call) {
    const Account& account = call.account();
    const std::string package = call.field("gamePackage");
    Json activities = Json::array(), tiers = Json::array(), reached = Json::array();
    for (const Json& activity : table(call, "pay_activities")) {
        const int id = activity.value("payActivityID", 0);
        const Period pay = periodOf(activity, "payBegin", "payEnd");
        activities.push_back({{"payActivityID", id},
                              {"payActivityName", activity.value("payActivityName", "")},
                              {"payActivityDesc", activity.value("payActivityDesc", "")},
                              {"payBeginTime", pay.begin},
                              {"payEndTime", pay.end},
                              {"rewardBeginTime", chinaTimeSeconds(activity.value("rewardBegin", ""))},
                              {"rewardEndTime", chinaTimeSeconds(activity.value("rewardEnd", ""))},
                              {"gamePackage", package}});
        // Added up once for the activity, then compared with each of its tiers.
        const int64_t paid = paidIn(call, pay);
        for (const Json& tier : activity.value("tiers", Json::array())) {
            const int64_t sum = tier.value("summoney", 0);
            Json entry{{"payActivityID", id}, {"summoney", sum}, {"gamePackage", package}};
            // Tiers have a fixed width, unlike daily gifts, whose width comes from columnsOf.
            putRewards(entry, tier.value("rewards", Json::array()), kPayTierRewards);
            tiers.push_back(entry);
            // The tier itself is already listed; only the entry for the player's reached rewards
            // is left out. Having paid 3000 reaches the tiers of 600 and 3000 alike, each with its
            // own status.
            if (paid < sum) continue;
            reached.push_back(
                {{"payActivityID", id},
                 {"summoney", sum},
                 {"status", claimed(account, kPayActivityClaims, id, std::to_string(sum)) ? kClaimed : kUnclaimed},
                 {"gamePackage", package},
                 {"gameToken", call.token()}});
        }
    }
    return accepted({{"payActivityList", activities}, {"payActivityItemList", tiers}, {"userRewardList", reached}});
}

Reply paySumMoney(Call& call) {
    const Json activity = activityOf(call, "pay_activities", "payActivityID");
    if (activity.is_null()) return declined("There is no such event.");
    return accepted({{"summoney", paidIn(call, periodOf(activity, "payBegin", "payEnd"))}});
}

// Takes one tier per request. Every refusal comes before the first change, so a declined claim
// leaves neither a mark nor goods behind.
Reply claimPayTier(Call& call) {
    Account account = call.account();
    const Json activity = activityOf(call, "pay_activities", "payActivityID");
    if (activity.is_null()) return declined("There is no such event.");
    if (!periodOf(activity, "rewardBegin", "rewardEnd").holds(call.now()))
        return declined("The event's rewards are not given now.");
    const int64_t sum = call.number("summoney");
    // The sum asked for must be that of a tier in the table, so a made-up smaller sum finds
    // nothing to claim.
    const Json tier = findRow(activity.value("tiers", Json::array()), "summoney", sum);
    if (tier.is_null()) return declined("The event has no such reward.");
    // Payments are counted over the pay period, though the claim itself was checked against the
    // reward period: a player may still claim after payments have stopped counting.
    if (paidIn(call, periodOf(activity, "payBegin", "payEnd")) < sum) return declined("Not so much was recharged.");
    if (claimed(account, kPayActivityClaims, call.number("actID"), std::to_string(sum)))
        return declined("That reward was claimed.");
    markClaimed(account, kPayActivityClaims, call.number("actID"), std::to_string(sum));
    grant(account, tier.value("rewards", Json::array()));
    touchLedger(account);
    // The ledger is read last, after the claim and the goods were recorded.
    return accepted({{"saveinfo", ledgerOf(call)}});
}

// Daily recharges.

int columnsOf(const Json& activity, const char* gifts) {
    // The length of the longest reward list among the gifts, 0 if there are none. Gifts with 2 and
    // 4 rewards give 4, and putRewards fills up the shorter one.
    size_t most = 0;
    for (const Json& gift : activity.value(gifts, Json::array()))
        most = std::max(most, gift.value("rewards", Json::array()).size());
    return static_cast<int>(most);
}

/// A gift for a day's sum is for one day of the period, or for any day.
bool dayGiftReached(const Call& call, const Json& activity, const Json& gift) {
    // The sum must be paid within a single day; days are not added together. For a sum of 1000 on
    // any day, 600 on day 1 and 600 on day 2 do not reach it, but 1000 on day 2 does. With a
    // "curDay" of 3 only day 3 is looked at.
    const int64_t sum = gift.value("summoney", 0), day = gift.value("curDay", kAnyDay);
    for (const auto& [number, paid] : paidByDay(call, periodOf(activity, "payBegin", "payEnd")))
        if ((day == kAnyDay || day == number) && paid >= sum) return true;
    return false;
}

// Both sorts of daily gift share one claims record, so their keys must differ: a sum of 600 for
// any day gives "money600day0", a gift for three days gives "days3". Changing either format would
// make claims already kept unknown.
std::string dayGiftKey(int64_t sum, int64_t day) {
    return fmt::format("money{}day{}", sum, day);
}

std::string daysGiftKey(int64_t days) {
    return fmt::format("days{}", days);
}

Reply dayPayActivityList(Call& call) {
    const Account& account = call.account();
    Json activities = Json::array(), dayGifts = Json::array(), daysGifts = Json::array();
    Json dayRecords = Json::array(), daysRecords = Json::array();
    for (const Json& activity : table(call, "day_pay_activities")) {
        const int id = activity.value("dayPayActivityID", 0);
        const Period pay = periodOf(activity, "payBegin", "payEnd");
        const int dayColumns = columnsOf(activity, "dayGifts"), daysColumns = columnsOf(activity, "daysGifts");
        activities.push_back({{"dayPayActivityID", id},
                              {"dayPayActivityName", activity.value("dayPayActivityName", "")},
                              {"dayPayActivityDesc", activity.value("dayPayActivityDesc", "")},
                              {"dayPayBeginTime", pay.begin},
                              {"dayPayEndTime", pay.end},
                              {"rewardBeginTime", chinaTimeSeconds(activity.value("rewardBegin", ""))},
                              {"rewardEndTime", chinaTimeSeconds(activity.value("rewardEnd", ""))},
                              {"rewardDayPayColNum", dayColumns},
                              {"rewardDayNumColNum", daysColumns},
                              {"minPay", activity.value("minPay", 1)},
                              {"gamePackage", call.field("gamePackage")}});
        for (const Json& gift : activity.value("dayGifts", Json::array())) {
            const int64_t sum = gift.value("summoney", 0), day = gift.value("curDay", kAnyDay);
            Json entry{{"dayPayActivityID", id}, {"summoney", sum}, {"curDay", day}};
            putRewards(entry, gift.value("rewards", Json::array()), dayColumns);
            dayGifts.push_back(entry);
            if (dayGiftReached(call, activity, gift))
                dayRecords.push_back({{"dayPayActivityID", id},
                                      {"summoney", sum},
                                      {"curDay", day},
                                      {"status", claimed(account, kDayPayClaims, id, dayGiftKey(sum, day))}});
        }
        // Compared below with each gift's "sumDay"; the days need not follow one another.
        const int64_t days = rechargeDays(call, activity);
        for (const Json& gift : activity.value("daysGifts", Json::array())) {
            const int64_t needed = gift.value("sumDay", 0);
            Json entry{{"dayPayActivityID", id}, {"sumDay", needed}};
            putRewards(entry, gift.value("rewards", Json::array()), daysColumns);
            daysGifts.push_back(entry);
            if (days >= needed)
                daysRecords.push_back({{"dayPayActivityID", id},
                                       {"sumDay", needed},
                                       {"status", claimed(account, kDayPayClaims, id, daysGiftKey(needed))}});
        }
    }
    // A claim is a status of 1.
    for (Json* records : {&dayRecords, &daysRecords})
        for (Json& record : *records) record["status"] = record["status"].get<bool>() ? kClaimed : kUnclaimed;
    return accepted({{"dayPayActivityList", activities},
                     {"dayPayItemList", dayGifts},
                     {"dayNumItemList", daysGifts},
                     {"userDayPayList", dayRecords},
                     {"userDayNumList", daysRecords}});
}

// The sum covers the whole period, while the days count only those that reach the activity's least
// recharge, so a sum above 0 can come with 0 days.
Reply dayPaySumAndDays(Call& call) {
    const Json activity = activityOf(call, "day_pay_activities", "dayPayActivityID");
    if (activity.is_null()) return declined("There is no such event.");
    return accepted({{"sumMoney", paidIn(call, periodOf(activity, "payBegin", "payEnd"))},
                     {"sumDay", rechargeDays(call, activity)}});
}

/// Both daily claims: the gift must be of the activity, reached and not claimed, in the claim period.
Reply claimDayGift(Call& call, bool dayCount) {
    Account account = call.account();
    const Json activity = activityOf(call, "day_pay_activities", "dayPayActivityID");
    if (activity.is_null()) return declined("There is no such event.");
    if (!periodOf(activity, "rewardBegin", "rewardEnd").holds(call.now()))
        return declined("The event's rewards are not given now.");
    Json gift;
    std::string key;
    for (const Json& each : activity.value(dayCount ? "daysGifts" : "dayGifts", Json::array())) {
        // A gift by days is known by its "sumDay" alone, one by sum needs both the sum and the
        // day: the same sum may be offered for several days. A gift for any day must be asked for
        // with a "curDay" of 0.
        const bool same = dayCount ? each.value("sumDay", 0) == call.number("sumDay")
                                   : each.value("summoney", 0) == call.number("summoney") &&
                                         each.value("curDay", kAnyDay) == call.number("curDay");
        if (same) gift = each;
    }
    if (gift.is_null()) return declined("The event has no such reward.");
    const bool reached =
        dayCount ? rechargeDays(call, activity) >= gift.value("sumDay", 0) : dayGiftReached(call, activity, gift);
    if (!reached) return declined("Not so much was recharged.");
    // Built from the table's row with the same functions as the list uses, so that a claim made
    // here shows there as claimed.
    key = dayCount ? daysGiftKey(gift.value("sumDay", 0))
                   : dayGiftKey(gift.value("summoney", 0), gift.value("curDay", kAnyDay));
    if (claimed(account, kDayPayClaims, call.number("actID"), key)) return declined("That reward was claimed.");
    markClaimed(account, kDayPayClaims, call.number("actID"), key);
    grant(account, gift.value("rewards", Json::array()));
    touchLedger(account);
    return accepted(
        {{"rewardColNum", columnsOf(activity, dayCount ? "daysGifts" : "dayGifts")}, {"saveinfo", ledgerOf(call)}});
}

}  // namespace

// The requests that grant goods are of the kind OwedGrant, while those that only list or sum are
// not. The two daily claims share one handler, and the flag fixed in each lambda tells it whether
// days or a day's sum is claimed.
void addRechargeActivities(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/getuserpayactivitylist", payActivityList);
    routes.add(RouteKind::GamesOwn, "/getuseractsummoney", paySumMoney);
    routes.add(RouteKind::OwedGrant, "/updateuserpayactivitygifts", readsRecords(claimPayTier, declined));
    routes.add(RouteKind::GamesOwn, "/getuserdaypayactivitylist", dayPayActivityList);
    routes.add(RouteKind::Players, "/getuseractdaynumandsummoney", dayPaySumAndDays);
    routes.add(RouteKind::OwedGrant, "/updateuserdaypaygifts",
               readsRecords([](Call& call) { return claimDayGift(call, false); }, declined));
    routes.add(RouteKind::OwedGrant, "/updateuserdaynumgifts",
               readsRecords([](Call& call) { return claimDayGift(call, true); }, declined));
}

}  // namespace service
