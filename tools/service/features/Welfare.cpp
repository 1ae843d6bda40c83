/*
 * Lists login funds and pays out their days, with both handlers taking a fund's state from
 * `stateOf` so that the list and the claim agree on what is due. The start day and the claimed
 * days live in one record per activity and fund. Reading the state can write to it, because the
 * start day is set when a purchase is first seen, even by a mere listing. The claim handler also
 * serves the treasure hunt's market, which gets the first look at each request.
 */
#include <fmt/format.h>

#include <algorithm>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/features/TreasureHunt.h"

/// The welfare funds of "welfare": a fund is goods of the payment catalogue bought once with money; from the day the
/// service first sees it bought, each day counts as a login day whose reward may be claimed once. The game grants
/// what a claim's answer lists.
namespace service {
namespace {

constexpr int64_t kMilliseconds = 1000;
// Stands in for the "type" of a table row that names none.
constexpr int kFundActivity = 2;

int64_t chinaDay(int64_t time) {
    return chinaDayOf(time);
}

// The record is nested by activity and then by fund, so the same fund number in two activities is
// kept apart. Anything but an object is replaced by an empty one, which lets callers read members
// at once.
RecordEntry fundRecordOf(Account account, int64_t aid, const std::string& fund) {
    RecordEntry record = recordToChange(account, kWelfare)[std::to_string(aid)][fund];
    if (!record->is_object()) record = Json::object();
    return record;
}

/// The player's state of a fund: bought, login days since, and the days claimed.
Json stateOf(Call& call, int64_t aid, const std::string& name, const Json& fund) {
    Account account = call.account();
    RecordEntry record = fundRecordOf(account, aid, name);
    const bool bought = purchasesOf(account, fund.value("key", 0)) > 0;
    // Set once and then left alone; writing it again on a later day would put the login count back
    // to 1.
    if (bought && !record->contains("since")) record["since"] = chinaDay(call.now());
    // The day of the start counts itself, hence the 1: begun on day 100, day 100 gives 1 and day
    // 102 gives 3. Days count whether or not the player came, and an unbought fund has 0.
    const int64_t days = bought ? chinaDay(call.now()) - record->value("since", int64_t{0}) + 1 : 0;
    const Json claimed = record->value("claimed", Json::array());
    Json received = Json::array();
    const size_t levels = fund.contains("goods") ? fund["goods"].size() : 0;
    // Each place holds its own level when claimed and 0 otherwise: levels 1 and 3 claimed of four
    // give [1, 0, 3, 0].
    for (size_t level = 1; level <= levels; ++level)
        received.push_back(std::find(claimed.begin(), claimed.end(), Json(level)) != claimed.end() ? level : 0);
    return {{"status", bought ? 1 : 0}, {"loginNum", days}, {"loginReceived", received}};
}

Reply welfareList(Call& call) {
    call.checkSignedCode();
    Json activities = Json::array();
    for (const Json& activity : table(call, "welfare")) {
        const int64_t aid = activity.value("aid", 0);
        const int64_t ends = chinaTimeSeconds(activity.value("endTime", ""));
        // The countdown is in milliseconds and stops at 0: 60 seconds before the end it is 60,000,
        // and after the end it does not turn negative.
        Json entry{{"aid", aid},
                   {"type", activity.value("type", kFundActivity)},
                   {"startTime", activity.value("startTime", "")},
                   {"endTime", activity.value("endTime", "")},
                   {"countdown", std::max<int64_t>(ends - call.now(), 0) * kMilliseconds},
                   {"titleIMG", activity.value("titleIMG", "")},
                   {"contentIMG", activity.value("contentIMG", "")}};
        Json mine = Json::object(), funds = Json::object();
        const Json offered = activity.value("funds", Json::object());
        for (const auto& [name, fund] : offered.items()) {
            mine[name] = stateOf(call, aid, name, fund);
            // A copy, so the countdown can be added to what the table says of the fund.
            Json shown = fund;
            shown["countdown"] = std::max<int64_t>(ends - call.now(), 0) * kMilliseconds;
            funds[name] = shown;
        }
        // Keyed by the same fund names as "goods", so the game can pair an offer with the player's
        // state of it.
        entry["myGoods"] = mine;
        entry["goods"] = funds;
        activities.push_back(std::move(entry));
    }
    return Json{{"status", 1}, {"message", {{"activity", {{"activityObj", activities}}}}}};
}

Json refused(const std::string& text) {
    return Json{{"status", 0}, {"message", {{"err_message", text}}}};
}

Reply claimLoginDay(Call& call) {
    // Must come before the fund's own checks, which would refuse a market purchase as an unknown
    // fund. An empty result means the activity is not the market's.
    if (std::optional<Reply> bought = buyInTreasureMarket(call)) return *bought;
    // For a fund, `gid` is its number and `rid` the login day claimed; `num` enters the signed
    // text and does not multiply the reward.
    const int64_t aid = call.number("aid"), fundNumber = call.number("gid"), level = call.number("rid");
    const int64_t num = call.number("num");
    call.checkSignedCode(fmt::format("&aid={}&gid={}&rid={}&num={}", aid, fundNumber, level, num));
    const Json activity = findRow(table(call, "welfare"), "aid", aid);
    const std::string name = std::to_string(fundNumber);
    // An unknown activity is given no funds, so the refusal below covers it as well.
    const Json funds = activity.is_null() ? Json::object() : activity.value("funds", Json::object());
    if (!funds.contains(name)) return refused("There is no such fund.");
    const Json& fund = funds[name];
    const Json days = fund.value("goods", Json::object());
    const std::string dayName = std::to_string(level);
    const Json day = days.contains(dayName) ? days[dayName] : Json();
    if (day.is_null()) return refused("There is no such reward.");
    const Json state = stateOf(call, aid, name, fund);
    if (state.value("status", 0) != 1) return refused("Buy the fund first.");
    // Day 3 needs a login count of at least 3. Earlier days stay open, so they may be claimed late
    // and in any order.
    if (state.value("loginNum", int64_t{0}) < level) return refused("Log in on more days first.");
    RecordEntry record = fundRecordOf(call.account(), aid, name);
    RecordEntry claimed = record["claimed"];
    // The first claim finds no list yet, and the search below needs an array.
    if (!claimed->is_array()) claimed = Json::array();
    if (std::find(claimed->begin(), claimed->end(), Json(level)) != claimed->end())
        return refused("This reward has been claimed already.");
    claimed.push_back(level);
    // Special goods are counted here, and the mall's, counted in pieces, owed until the game's receipts fetch them, so
    // that an answer that never reaches the game loses none.
    const Json goods = day.value("goods", Json::array());
    // The day is already marked as claimed here, so a repeated request is refused before it
    // reaches this loop. `GoldId::kGold` is kept out of the owed pieces.
    for (const Json& reward : goods) {
        const int goldId = reward.value("gid", 0), count = reward.value("num", 0);
        if (GoldId::isCountedReward(goldId))
            addSpecialGoods(call.account(), goldId, count);
        else if (goldId > 0 && goldId != GoldId::kGold && count > 0)
            owePieces(call.account(), goldId, count);
    }
    // The goods are listed as the table has them, including entries that neither branch above
    // took.
    return Json{{"status", 1}, {"message", {{"activity", {{"goods", goods}}}}}};
}

}  // namespace

// Both listing paths share one handler. The claim path is of the kind `OwedGrant` for fund rewards
// and market purchases alike.
void addWelfare(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getActivityWelfare", welfareList);
    routes.addSigned(RouteKind::GamesOwn, "/getActivityWelfareItemStatu", welfareList);
    routes.addSigned(RouteKind::OwedGrant, "/getActivityWelfareReward", claimLoginDay);
}

}  // namespace service
