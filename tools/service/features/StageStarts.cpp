#include <fmt/format.h>

#include <algorithm>

#include "service/ChinaTime.h"
#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kLimited = 1, kOpen = 2, kRefused = -11, kRewardsUsedUp = -12, kWithoutRewards = -13;
constexpr int kGoldCurrency = GoldId::kGold;
constexpr int kDaily = 1, kPaidInGold = 1;
constexpr size_t kSignLength = 16;

/// The stage's row of "json/stage_limits"; null for a stage that rewards every start.
Json limitOf(const Call& call) {
    return findRow(table(call, "stage_limits"), "gkid", call.number("gkid"));
}

RecordEntry startsToday(const Call& call) {
    RecordEntry starts = recordToChange(call.account(), kStageStarts)[std::to_string(call.number("gkid"))];
    const int64_t today = chinaDayOf(call.now());
    if (*starts["day"] != today) starts = {{"day", today}, {"count", 0}};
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
///
/// A start that was paid for is the account's until a victory spends it, whatever the device kept of its try: the
/// settings that held it may be lost or damaged while its answer was on the way. So the held try of a paid start is
/// offered and granted by the account alone, under any try or none, once: the start that takes it so holds it under
/// its own try from then on, as any granted start is held, so that a device that heard the grant and lost the battle
/// gets one start unpaid at most, never a paid start fought again and again until it is won. A device that kept its
/// settings names the last try whose grant it heard ("heardTry"): that start it marched on, and it is offered no more.
RecordEntry heldTry(const Call& call) {
    return recordToChange(call.account(), kStageTries)[std::to_string(call.number("gkid"))];
}

/// The stage's start that the service holds for this call: the one that its try names, or a paid one of the account
/// that no victory has spent. Null where there is none.
Json heldStart(const Call& call) {
    const Json held = recordOf(call.account(), kStageTries).value(std::to_string(call.number("gkid")), Json());
    if (!held.contains("sign")) return Json();
    const std::string tryId = call.key("startTry");
    if (!tryId.empty() && held.value("try", "") == tryId) return held;
    const std::string heard = call.key("heardTry");
    if (!heard.empty() && held.value("try", "") == heard) return Json();
    return held.value("paid", false) ? held : Json();
}

/// The read offers the start that the service holds as a free one: already paid and counted, it is the player's, and
/// no start of the day that is left for sale stands for it.
Reply describe(Call& call) {
    // A scene without a stage row, such as a passage, which has no battle, earns no stage's rewards: its march goes
    // on at once, with no start to register.
    if (findRow(table(call, "dic_gk"), "gkid", call.number("gkid")).is_null())
        return answer(kWithoutRewards, Json::object());
    const Json limit = limitOf(call);
    if (limit.is_null()) return answer(kOpen, {{"maxNum", -1}});
    const Json held = heldStart(call);
    const int counted = startsToday(call)->get<int>(), free = limit.at("free"), most = limit.at("most");
    // A start held from an earlier day is not among today's.
    const bool heldToday = held.is_object() && held.value("day", chinaDayOf(call.now())) == chinaDayOf(call.now());
    const int used = counted - (heldToday ? 1 : 0);
    const int freeLeft = std::max(free - used, 0);
    const int offeredFree = !held.is_object() ? freeLeft : heldToday ? std::max(freeLeft, 1) : freeLeft + 1;
    return answer(used < most || held.is_object() ? kLimited : kRewardsUsedUp,
                  {{"time_limit", kDaily},
                   {"maxNum", most},
                   {"sumNum", used},
                   {"cfgFreeNum", free},
                   {"freeNum", offeredFree},
                   {"userPayPlayNum", std::max(counted - free, 0)},
                   {"costType", kPaidInGold},
                   {"costID", kGoldCurrency},
                   {"payNum", limit.at("price")},
                   {"curTicketNum", goldOf(call.account())}});
}

Reply start(Call& call) {
    if (findRow(table(call, "dic_gk"), "gkid", call.number("gkid")).is_null())
        return answer(kRefused, {{"err_msg", "There is no such stage."}});
    const std::string tryId = call.key("startTry");
    if (const Json held = heldStart(call); held.is_object()) {
        // Held under the try that the game sends now, so that this one sent again is the same start too; taken by the
        // account alone, it is no longer offered to every other try.
        if (held.value("try", "") != tryId) heldTry(call)["paid"] = false;
        heldTry(call)["try"] = tryId;
        return answer(1, {{"sign", held.at("sign")}});
    }
    const int used = *startsToday(call);
    bool paid = false;
    if (const Json limit = limitOf(call); !limit.is_null() && used >= limit.at("free")) {
        const int price = limit.at("price");
        if (used >= limit.at("most"))
            return answer(kRewardsUsedUp, {{"err_msg", "No rewarded starts are left today."}});
        if (goldOf(call.account()) < price) return answer(kRefused, {{"err_msg", "You do not have enough gold."}});
        addGold(call.account(), -price);
        paid = true;
    }
    startsToday(call) = used + 1;
    // The victory's report names the start by its sign, which pays it once.
    const std::string sign =
        sha256(fmt::format("{} {} {}", call.token(), call.field("gkid"), used)).substr(0, kSignLength);
    recordToChange(call.account(), kStageSigns)[std::to_string(call.number("gkid"))] = sign;
    if (!tryId.empty())
        heldTry(call) = {{"try", tryId}, {"sign", sign}, {"paid", paid}, {"day", chinaDayOf(call.now())}};
    else if (Account account = call.account(); holdsRecord(account, kStageTries))
        recordToChange(account, kStageTries).erase(std::to_string(call.number("gkid")));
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
    const auto refused = [](const std::string& message) -> Json {
        return {{"status", kRefused}, {"message", {{"err_msg", message}}}};
    };
    routes.addSigned(RouteKind::GamesOwn, "/getuserstartgkinfo", readsRecords(describe, refused));
    routes.addSigned(RouteKind::Players, "/userstartgkinfo", readsRecords(start, refused));
    routes.addSigned(RouteKind::GamesOwn, "/getUserStartGKInfo2024", readsRecords(withCode(describe), refused));
    routes.addSigned(RouteKind::Players, "/userStartGKInfo2024", readsRecords(withCode(start), refused));
}

}  // namespace service
