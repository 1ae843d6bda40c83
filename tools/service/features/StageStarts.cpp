#include <fmt/format.h>

#include <algorithm>

#include "service/ChinaTime.h"
#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kLimited = 1, kOpen = 2, kRefused = -11, kRewardsUsedUp = -12;
constexpr int kGoldCurrency = GoldId::kGold;
constexpr int kDaily = 1, kPaidInGold = 1;
constexpr size_t kSignLength = 16;

/// The stage's row of "json/stage_limits"; null for a stage that rewards every start.
Json limitOf(const Call& call) {
    return findRow(table(call, "stage_limits"), "gkid", call.number("gkid"));
}

Json& startsToday(const Call& call) {
    Json& starts = call.account()["stageStarts"][std::to_string(call.number("gkid"))];
    const int64_t today = chinaDayOf(call.now());
    if (starts["day"] != today) starts = {{"day", today}, {"count", 0}};
    return starts["count"];
}

Reply answer(int status, Json message) {
    return Json{{"status", status}, {"message", std::move(message)}};
}

/// A start may name its try ("startTry"), which the game keeps until an answer comes and sends again with each try of
/// the same start, in its run or a later one. The service holds the last try of each stage that it granted, so that a
/// try sent again after its answer was lost is granted as before, with the same sign, neither paid nor counted again.
/// The game drops the try only on the service's word, its grant or a refusal marked final, and its next start names
/// another; a try that the service refused and the game sent again is a new start here, as it holds only what it
/// granted. The victory's report that uses the sign spends the try too.
Json& heldTry(const Call& call) {
    return call.account()["stageTries"][std::to_string(call.number("gkid"))];
}

bool holdsTry(const Call& call) {
    const std::string tryId = call.key("startTry");
    const Json& tries = call.account().value("stageTries", Json::object());
    const Json held = tries.is_object() ? tries.value(std::to_string(call.number("gkid")), Json()) : Json();
    return !tryId.empty() && held.is_object() && held.value("try", "") == tryId;
}

/// The read names the try of a start that the game still owes an answer to: that start, already paid and counted, is
/// the player's as a free one.
Reply describe(Call& call) {
    const Json limit = limitOf(call);
    if (limit.is_null()) return answer(kOpen, {{"maxNum", -1}});
    const bool held = holdsTry(call);
    const int used = startsToday(call).get<int>() - (held ? 1 : 0), free = limit.at("free"), most = limit.at("most");
    return answer(used < most ? kLimited : kRewardsUsedUp, {{"time_limit", kDaily},
                                                            {"maxNum", most},
                                                            {"sumNum", used},
                                                            {"cfgFreeNum", free},
                                                            {"freeNum", std::max(free - used, held ? 1 : 0)},
                                                            {"userPayPlayNum", std::max(used - free, 0)},
                                                            {"costType", kPaidInGold},
                                                            {"costID", kGoldCurrency},
                                                            {"payNum", limit.at("price")},
                                                            {"curTicketNum", goldOf(call.account())}});
}

Reply start(Call& call) {
    if (findRow(table(call, "dic_gk"), "gkid", call.number("gkid")).is_null())
        return answer(kRefused, {{"err_msg", "There is no such stage."}});
    const std::string tryId = call.key("startTry");
    if (holdsTry(call)) return answer(1, {{"sign", heldTry(call).at("sign")}});
    const int used = startsToday(call);
    if (const Json limit = limitOf(call); !limit.is_null() && used >= limit.at("free")) {
        const int price = limit.at("price");
        if (used >= limit.at("most"))
            return answer(kRewardsUsedUp, {{"err_msg", "No rewarded starts are left today."}});
        if (goldOf(call.account()) < price) return answer(kRefused, {{"err_msg", "You do not have enough gold."}});
        addGold(call.account(), -price);
    }
    startsToday(call) = used + 1;
    // The victory's report names the start by its sign, which pays it once.
    const std::string sign =
        sha256(fmt::format("{} {} {}", call.token(), call.field("gkid"), used)).substr(0, kSignLength);
    call.account()["stageSigns"][std::to_string(call.number("gkid"))] = sign;
    if (!tryId.empty())
        heldTry(call) = {{"try", tryId}, {"sign", sign}};
    else if (Json& account = call.account(); account.value("stageTries", Json()).is_object())
        account["stageTries"].erase(std::to_string(call.number("gkid")));
    return answer(1, {{"sign", sign}});
}

Routes::Handler withCode(Reply (*handler)(Call&)) {
    return [handler](Call& call) {
        std::string text;
        for (const char* name : {"gkid", "cycle", "difficulty", "sign", "bossID"})
            if (call.fields.contains(name)) text += fmt::format("&{}={}", name, call.field(name));
        call.checkSignedCode(text);
        return handler(call);
    };
}

}  // namespace

void addStageStarts(Routes& routes) {
    routes.addSigned("/getuserstartgkinfo", describe);
    routes.addSigned("/userstartgkinfo", start);
    routes.addSigned("/getUserStartGKInfo2024", withCode(describe));
    routes.addSigned("/userStartGKInfo2024", withCode(start));
}

}  // namespace service
