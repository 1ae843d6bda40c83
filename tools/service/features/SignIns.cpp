#include "data/codes/GoldId.h"
#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

// The states of a day; the screens frame the first day that is claimable or still to come.
constexpr int kClaimable = 1, kToCome = 2, kClaimed = 4;
constexpr const char* kNewcomer = "newcomer";

/// Days are counted in China's calendar, as the game's players live by it.
int64_t today(const Call& call) {
    return chinaDayOf(call.now());
}

/// The sign-ins of `json/sign_ins.json` of one kind, in table order.
Json signInsOf(const Call& call, const std::string& kind) {
    Json found = Json::array();
    for (const Json& row : table(call, "sign_ins"))
        if (row.value("kind", "") == kind) found.push_back(row);
    return found;
}

/// What the account has of one sign-in: the days claimed, one date each.
RecordEntry progressOf(Account account, const Json& signIn) {
    RecordEntry progress = recordToChange(account, kSignIns)[signIn.value("id", "")];
    if (!progress->is_object()) progress = {{"signs", Json::array()}};
    return progress;
}

bool signedToday(const Call& call, const Json& progress) {
    const Json& signs = progress.at("signs");
    return !signs.empty() && signs.back().get<int64_t>() == today(call);
}

/// A day a visit: the next day can be claimed once each day.
Json statusOf(const Call& call, const Json& signIn, const Json& progress) {
    const size_t days = signIn.value("days", Json::array()).size();
    const size_t claimed = progress.at("signs").size();
    Json status = Json::array();
    for (size_t day = 0; day < days; ++day)
        status.push_back(day < claimed                                    ? kClaimed
                         : day == claimed && !signedToday(call, progress) ? kClaimable
                                                                          : kToCome);
    return status;
}

Json awardsOf(const Json& signIn) {
    Json awards = Json::array();
    for (const Json& day : signIn.value("days", Json::array()))
        awards.push_back({{"img", day.value("img", "")},
                          {"bannerID", day.value("bannerID", "")},
                          {"goods", day.value("goods", Json::array())},
                          {"awardTips", day.value("awardTips", "")}});
    return awards;
}

int remainingDays(const Json& signIn, const Json& progress) {
    return static_cast<int>(signIn.value("days", Json::array()).size() - progress.at("signs").size());
}

/// The days that the sign-in still has, today among them: they change as China's day turns, not at a claim.
int daysLeft(const Call& call, const Json& signIn, const Json& progress) {
    return remainingDays(signIn, progress) + (signedToday(call, progress) ? 1 : 0);
}

/// The newcomer's sign-in runs until its last day is claimed. That none runs, or that its days are all claimed, holds
/// however often the status is asked: the refusal is final, and the game takes the sign-in off its bars, where a
/// refusal that may pass, as a busy service's, leaves it there and asks again.
Reply newcomerStatus(Call& call) {
    Account account = checkedPlayer(call);
    const Json signIns = signInsOf(call, kNewcomer);
    if (signIns.empty()) return declinedForGood("No sign-in is running.");
    const Json& signIn = signIns.front();
    const Json& progress = progressOf(account, signIn);
    if (remainingDays(signIn, progress) == 0 && !signedToday(call, progress))
        return declinedForGood("All days are claimed.");
    return accepted({{"todaySign", signedToday(call, progress)},
                     {"status", statusOf(call, signIn, progress)},
                     {"remainDays", daysLeft(call, signIn, progress)},
                     {"cfgAwards", {{"award", awardsOf(signIn)}}}});
}

Reply activityStatus(Call& call) {
    Account account = checkedPlayer(call);
    Json activities = Json::array();
    for (const Json& signIn : signInsOf(call, "activity")) {
        const Json& progress = progressOf(account, signIn);
        Json lastSigns = progress.at("signs");
        while (lastSigns.size() < signIn.value("days", Json::array()).size()) lastSigns.push_back(0);
        activities.push_back({{"activityID", signIn.value("id", "")},
                              {"activityName", signIn.value("name", "")},
                              {"signType", signIn.value("signType", 1)},
                              {"status", statusOf(call, signIn, progress)},
                              {"lastSigns", lastSigns},
                              {"remainDays", daysLeft(call, signIn, progress)},
                              {"cfgAwards", {{"desc", signIn.value("desc", "")}, {"award", awardsOf(signIn)}}}});
    }
    return accepted({{"curDateNumber", today(call)}, {"actAry", activities}});
}

/// Today's day of one sign-in, once: special goods are counted here, the mall's are owed to the goods receipt.
Reply claim(Call& call, const Json& signIn) {
    Account account = call.account();
    RecordEntry progress = progressOf(account, signIn);
    if (signedToday(call, progress)) return declined("今天已经签到过了");
    const int index = static_cast<int>(progress->at("signs").size());
    const Json days = signIn.value("days", Json::array());
    if (index >= static_cast<int>(days.size())) return declined("没有可以签到的日子了");

    progress["signs"].push_back(today(call));
    for (const Json& goods : days.at(index).value("goods", Json::array())) {
        const int goldId = goods.value("gid", 0), count = goods.value("num", 0);
        GoldId::isCountedReward(goldId) ? addSpecialGoods(account, goldId, count) : oweGoods(account, goldId, count);
    }
    touchLedger(account);
    return accepted({{"awardIndex", index},
                     {"status", statusOf(call, signIn, progress)},
                     {"getGoods", {{"code", 1}, {"saveinfo", ledgerOf(call)}}}});
}

Reply claimNewcomer(Call& call) {
    checkedPlayer(call);
    const Json signIns = signInsOf(call, kNewcomer);
    if (signIns.empty()) return declined("No sign-in is running.");
    return claim(call, signIns.front());
}

Reply claimActivity(Call& call) {
    checkedPlayer(call);
    for (const Json& signIn : signInsOf(call, "activity"))
        if (signIn.value("id", "") == call.field("activityID")) return claim(call, signIn);
    return declined("签到活动已经结束");
}

}  // namespace

void addSignIns(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/sign/getNewBieStatus", newcomerStatus);
    routes.add(RouteKind::GamesOwn, "/sign/getActivitySignStatus", activityStatus);
    routes.add(RouteKind::OwedGrant, "/sign/newBieGetAward", readsRecords(claimNewcomer, declined));
    routes.add(RouteKind::OwedGrant, "/sign/getActivitySignAward", readsRecords(claimActivity, declined));
}

}  // namespace service
