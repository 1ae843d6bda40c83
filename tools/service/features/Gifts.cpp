#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

Reply redeem(Call& call) {
    const Json used = call.account().value("usedGifts", Json::object());
    if (findRow(table(call, "exchange_gift"), "giftID", call.number("giftID")).is_null())
        return declined("There is no such gift.");
    return used.contains(std::to_string(call.number("giftID"))) ? declined("You have had this gift.") : accepted();
}

Reply markRedeemed(Call& call) {
    call.account()["usedGifts"][std::to_string(call.number("giftID"))] = 1;
    touchLedger(call.account());
    return accepted();
}

Reply listSpecialGoods(Call& call) {
    const Json held = checkedPlayer(call).value("specialGoods", Json::object());
    Json goods = Json::array();
    for (const auto& [id, count] : held.items()) goods.push_back({{"goodID", std::stoi(id)}, {"count", count}});
    return accepted({{"goods", goods}});
}

// The share service knows its players by their account id.
Json& claimsOf(Call& call) {
    return call.store.document()["activityClaims"][call.header("token")];
}

Reply listActivities(Call& call) {
    Json activities = table(call, "share_activities");
    for (Json& activity : activities) activity["lingqu"] = claimsOf(call).contains(activity.value("id", ""));
    return Json{{"results", activities}};
}

Reply claimActivity(Call& call) {
    const std::string id = call.field("id");
    const Json activity = findRow(table(call, "share_activities"), "id", id);
    if (activity.is_null() || claimsOf(call).contains(id)) return Json{{"bouns", Json::array()}};
    claimsOf(call)[id] = true;
    return Json{{"bouns", activity.value("bouns", Json::array())}};
}

}  // namespace

void addGifts(Routes& routes) {
    routes.add("/dhrecord", [](Call& call) {
        checkedBuyer(call);
        return accepted({{"list", table(call, "exchange_gift")}});
    });
    routes.add("/userdh2017", redeem);
    routes.add("/userdhcomplete2017", markRedeemed);
    routes.addSigned("/getGamePayGiftInfo", [](Call& call) {
        call.checkSignedCode();
        return Json{{"status", 1}, {"payGiftList", table(call, "pay_gift")}};
    });
    routes.add("/getmyactivity", listActivities);
    routes.add("/lqactivity", claimActivity);
    routes.add("/shareresult", [](Call&) { return accepted(); });
    routes.add("/siexchange/getGoods", listSpecialGoods);
}

}  // namespace service
