#include <algorithm>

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
    Json& account = call.account();
    if (findRow(table(call, "exchange_gift"), "giftID", call.number("giftID")).is_null())
        return declined("There is no such gift.");
    account["usedGifts"][std::to_string(call.number("giftID"))] = 1;
    touchLedger(account);
    return accepted();
}

Reply listSpecialGoods(Call& call) {
    const Json held = checkedPlayer(call).value("specialGoods", Json::object());
    Json goods = Json::array();
    for (const auto& [id, count] : held.items())
        if (const int goodId = std::atoi(id.c_str()); goodId > 0)
            goods.push_back({{"goodID", goodId}, {"count", count}});
    return accepted({{"goods", goods}});
}

// The share service knows its players by the account ids that "/getaccountid" gave out, and only by those.
bool isIssuedAccountId(Call& call, const std::string& id) {
    if (id.empty()) return false;
    if (call.store.peekEntry(kAccountIdDevices, id).is_string()) return true;
    // Ids given out before each was kept with its device are gathered once a run, so that a claim looks up its own
    // id and no call walks every id given out. Those given out since are kept with their devices as they are.
    Json& older = call.store.transient("idsGivenWithoutDevice");
    if (!older.is_object()) {
        older = Json::object();
        const Json &ids = call.store.peek("accountIds"), &devices = call.store.peek(kAccountIdDevices);
        if (ids.is_object())
            for (const Json& given : ids)
                if (given.is_string() && !(devices.is_object() && devices.contains(given.get<std::string>())))
                    older[given.get<std::string>()] = true;
    }
    return older.contains(id);
}

Json claimsOf(Call& call) {
    const Json& own = call.store.peekEntry("activityClaims", call.header("token"));
    return own.is_object() ? own : Json::object();
}

Reply listActivities(Call& call) {
    Json activities = table(call, "share_activities");
    const Json claims = claimsOf(call);
    for (Json& activity : activities) activity["lingqu"] = claims.contains(activity.value("id", ""));
    return Json{{"results", activities}};
}

Reply claimActivity(Call& call) {
    if (!isIssuedAccountId(call, call.header("token"))) throw Refusal(kForbidden, "unknown account id");
    const std::string id = call.field("id");
    const Json activity = findRow(table(call, "share_activities"), "id", id);
    if (activity.is_null() || claimsOf(call).contains(id)) return Json{{"bouns", Json::array()}};
    call.store.entry("activityClaims", call.header("token"))[id] = true;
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
