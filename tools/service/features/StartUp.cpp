#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kFirstAccountId = 100001;

Reply accountId(Call& call) {
    const size_t known = call.store.peek("accountIds").size();
    Json& id = call.store.entry("accountIds", call.key("device"));
    if (id.is_null()) id = std::to_string(kFirstAccountId + known);
    // Kept with its device once, also for an id given out before that was kept.
    if (id.is_string() && !call.store.peekEntry(kAccountIdDevices, id.get<std::string>()).is_string())
        call.store.entry(kAccountIdDevices, id.get<std::string>()) = call.key("device");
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
