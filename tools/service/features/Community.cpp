/*
 * Serves a fixed text notice and the banner list, keeping nothing for the account.
 */
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {

void addCommunity(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/notice",
               [](Call&) { return Reply::bytes("Welcome. This game is talking to its local service."); });
    // The table's rows go out unchanged, so their keys are the answer's format.
    routes.add(RouteKind::GamesOwn, "/getbannerinfo", [](Call& call) {
        return Json{{"status", 0}, {"data", {{"isHidden", false}, {"bannerInfos", table(call, "banners")}}}};
    });
}

}  // namespace service
