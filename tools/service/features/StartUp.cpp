#include <fmt/format.h>

#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/Tries.h"

namespace service {
namespace {

constexpr int kFirstAccountId = 100001;

/// A device that is new to the service is given an id that it keeps for good: each peer names as many new devices as
/// it may make accounts within the window of the limits, so that a flood of names does not fill the folder. A device
/// that has its id gets it again whatever the count.
Reply accountId(Call& call) {
    const size_t known = call.store.peek("accountIds").size();
    const std::string device = call.key("device");
    if (call.store.peekEntry("accountIds", device).is_null()) {
        Tries newDevices(call, "newDevices", call.peer, call.config.loginLimits.newAccountsPerPeer);
        if (newDevices.spent())
            return Json{{"message", fmt::format("Too many new devices were named from here. Try again in {} minutes.",
                                                newDevices.minutesLeft())}};
        newDevices.add();
    }
    Json& id = call.store.entry("accountIds", device);
    if (id.is_null()) id = std::to_string(kFirstAccountId + known);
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
    routes.add("/getaccountid", accountId);
    // The title "nothing" means that there is no notice.
    routes.add("/1.1/classes/Notice", [](Call&) { return Json{{"title", "nothing"}}; });
    routes.add("/1.1/classes/Eggs", rowsOf("special_offers"));
    routes.add("/1.1/classes/Access", rowsOf("adverts"));
    routes.add("/1.1/classes/Banner", rowsOf("banners"));
}

}  // namespace service
