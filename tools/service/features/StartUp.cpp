#include <fmt/format.h>

#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/Tries.h"

namespace service {
namespace {

/// An account id proves its device at the visitor's login, and the game shows it to the player: its digits come
/// from the system's random source, so that no id tells another, nor how many were given out. Those given out in
/// order by an older service stay their devices'.
constexpr size_t kAccountIdDigits = 16;

std::string newAccountId(const Call& call) {
    for (;;) {
        std::string id;
        while (id.size() < kAccountIdDigits)
            for (const char digit : randomHex(kAccountIdDigits))
                if (digit <= '9' && id.size() < kAccountIdDigits && (digit != '0' || !id.empty())) id += digit;
        if (!call.store.peekEntry(kAccountIdDevices, id).is_string()) return id;
    }
}

/// A device that is new to the service is given an id that it keeps for good: each peer names as many new devices as
/// it may make accounts within the window of the limits, so that a flood of names does not fill the folder. A device
/// that has its id gets it again whatever the count.
Reply accountId(Call& call) {
    const std::string device = call.key("device");
    if (call.store.peekEntry(Store::kAccountIds, device).is_null()) {
        Tries newDevices(call, "newDevices", call.peer, call.config.loginLimits.newAccountsPerPeer);
        if (newDevices.spent())
            return Json{{"message", fmt::format("Many new devices are being named just now. Please try again in {}.",
                                                waitWords(newDevices.secondsLeft()))}};
        newDevices.add();
    }
    Json& id = call.store.entry(Store::kAccountIds, device);
    if (id.is_null()) id = newAccountId(call);
    // Kept with its device once, also for an id given out before that was kept.
    if (id.is_string() && !call.store.peekEntry(kAccountIdDevices, id.get<std::string>()).is_string())
        call.store.entry(kAccountIdDevices, id.get<std::string>()) = device;
    return Json{{"qvid", id}};
}

Routes::Handler rowsOf(const char* name) {
    return [name](Call& call) { return Json{{"results", table(call, name)}}; };
}

}  // namespace

void addStartUp(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/getaccountid", accountId);
    // The title "nothing" means that there is no notice.
    routes.add(RouteKind::GamesOwn, "/1.1/classes/Notice", [](Call&) { return Json{{"title", "nothing"}}; });
    routes.add(RouteKind::GamesOwn, "/1.1/classes/Eggs", rowsOf("special_offers"));
    routes.add(RouteKind::GamesOwn, "/1.1/classes/Access", rowsOf("adverts"));
    routes.add(RouteKind::GamesOwn, "/1.1/classes/Banner", rowsOf("banners"));
}

}  // namespace service
