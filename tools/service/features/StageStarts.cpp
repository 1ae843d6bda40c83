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

Reply describe(Call& call) {
    const Json limit = limitOf(call);
    if (limit.is_null()) return answer(kOpen, {{"maxNum", -1}});
    const int used = startsToday(call), free = limit.at("free"), most = limit.at("most");
    return answer(used < most ? kLimited : kRewardsUsedUp, {{"time_limit", kDaily},
                                                            {"maxNum", most},
                                                            {"sumNum", used},
                                                            {"cfgFreeNum", free},
                                                            {"freeNum", std::max(free - used, 0)},
                                                            {"userPayPlayNum", std::max(used - free, 0)},
                                                            {"costType", kPaidInGold},
                                                            {"costID", kGoldCurrency},
                                                            {"payNum", limit.at("price")},
                                                            {"curTicketNum", goldOf(call.account())}});
}

Reply start(Call& call) {
    if (findRow(table(call, "dic_gk"), "gkid", call.number("gkid")).is_null())
        return answer(kRefused, {{"err_msg", "There is no such stage."}});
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
