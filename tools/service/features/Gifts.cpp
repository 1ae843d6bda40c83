#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

// The account's record of its exchange gifts (`kUsedGifts`, `kPassedGifts`, `kPassedAgainGifts`): "usedGifts", those
// whose grant the game has told; "passedGifts", each gift that a claim passed with the id of that claim; and
// "passedAgainGifts", those whose pass was given once more to another claim. A gift is the account's once, whatever
// becomes of the device's own record of it: once passed, the same claim passes again, as one sent again after its
// answer was lost. Another claim, a new playthrough's after the device's file was lost, passes only where the game
// never told that it granted the gift, as where the pass's answer was lost with the file, and only once: a pass never
// told as granted may have reached no bag.

/// Its claims are refused in words while a member of the record is of another shape, until an operator mends it.
void checkRecord(const Account& account) {
    checkRecords(account, {&kUsedGifts, &kPassedGifts, &kPassedAgainGifts});
}

/// Of the caller's account, or of the one that a list's token names.
template <class Held>
bool holds(const Held& account, const Record& record, const std::string& giftId) {
    return recordOf(account, record).contains(giftId);
}

/// Whether the account has had the gift for `claim`, of a record that reads.
template <class Held>
bool hadBefore(const Held& account, int giftId, const std::string& claim) {
    const std::string id = std::to_string(giftId);
    if (holds(account, kUsedGifts, id)) return true;
    if (!holds(account, kPassedGifts, id)) return false;
    if (!claim.empty() && recordOf(account, kPassedGifts).at(id) == claim) return false;
    return holds(account, kPassedAgainGifts, id);
}

Reply redeem(Call& call) {
    const int giftId = static_cast<int>(call.number("giftID"));
    if (findRow(table(call, "exchange_gift"), "giftID", giftId).is_null()) return declined("There is no such gift.");
    Account account = call.account();
    checkRecord(account);
    const std::string claim = call.field("claimID"), id = std::to_string(giftId);
    if (hadBefore(account, giftId, claim)) return declined("You have had this gift.");
    // Passed before to another claim, or to an older game's that named none: that was its one pass more.
    if (holds(account, kPassedGifts, id) && (claim.empty() || recordOf(account, kPassedGifts).at(id) != claim))
        recordToChange(account, kPassedAgainGifts)[id] = true;
    recordToChange(account, kPassedGifts)[id] = claim;
    return accepted();
}

Reply markRedeemed(Call& call) {
    Account account = call.account();
    if (findRow(table(call, "exchange_gift"), "giftID", call.number("giftID")).is_null())
        return declined("There is no such gift.");
    checkRecord(account);
    recordToChange(account, kUsedGifts)[std::to_string(call.number("giftID"))] = 1;
    touchLedger(account);
    return accepted();
}

/// The exchange gifts that the account has not had. A gift passed for a claim that the list names is offered again,
/// for that claim to be sent again; "claims" joins the device's claims whose pass it never heard by commas.
template <class Held>
Json giftsNotHad(Call& call, const Held* account) {
    std::vector<std::string> claims;
    for (std::string rest = call.field("claims"); !rest.empty();) {
        const size_t comma = rest.find(',');
        claims.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    Json gifts = Json::array();
    // A record that cannot be read offers nothing, as its claims would be refused.
    if (account && misshapenOf(*account, {&kUsedGifts, &kPassedGifts, &kPassedAgainGifts})) return gifts;
    for (const Json& gift : table(call, "exchange_gift")) {
        const int giftId = gift.value("giftID", 0);
        const bool had =
            account && hadBefore(*account, giftId, "") && std::ranges::none_of(claims, [&](const std::string& claim) {
                return !claim.empty() && !hadBefore(*account, giftId, claim);
            });
        if (!had) gifts.push_back(gift);
    }
    return gifts;
}

/// The exchange gifts on offer. The request names no token; when it comes with one, the gifts that account has had
/// are left out. Redeeming checks again either way.
Reply listExchangeGifts(Call& call) {
    const std::optional<OtherAccount> account = call.peekAccount(call.token());
    return giftsNotHad(call, account ? &*account : nullptr);
}

Reply listSpecialGoods(Call& call) {
    const Json& held = specialGoodsOf(checkedPlayer(call));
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
        const Json &ids = call.store.peek(Store::kAccountIds), &devices = call.store.peek(kAccountIdDevices);
        if (ids.is_object())
            for (const Json& given : ids)
                if (given.is_string() && !(devices.is_object() && devices.contains(given.get<std::string>())))
                    older[given.get<std::string>()] = true;
    }
    return older.contains(id);
}

/// The login that a claim of the share service proves its account by, beside the device's account id of its "token"
/// header: the token of the player's login, as the game's other calls name him ("gameToken"). The account id alone is
/// no proof, as the player's profile shows it to anyone.
std::optional<OtherAccount> claimantOf(Call& call) {
    const std::string token = call.field("gameToken");
    return token.empty() ? std::nullopt : call.peekAccount(token);
}

/// The activities that the account of the login has claimed: kept by its token, and by the device's account id for
/// those that an older service took by the account id alone.
Json claimsOf(Call& call) {
    Json claims = Json::object();
    for (const std::string& key : {call.field("gameToken"), call.header("token")})
        if (const Json& own = key.empty() ? Json() : call.store.peekEntry("activityClaims", key); own.is_object())
            claims.update(own);
    return claims;
}

Reply listActivities(Call& call) {
    Json activities = table(call, "share_activities");
    const Json claims = claimsOf(call);
    for (Json& activity : activities) activity["lingqu"] = claims.contains(activity.value("id", ""));
    return Json{{"results", activities}};
}

/// A claim takes the activity's reward once for the account of its login, a visitor's or a phone's alike: one who
/// knows another's account id claims nothing of that account's.
Reply claimActivity(Call& call) {
    if (!isIssuedAccountId(call, call.header("token"))) throw Refusal(kForbidden, "unknown account id");
    if (!claimantOf(call)) throw Refusal(kForbidden, "unknown token");
    const std::string id = call.field("id");
    const Json activity = findRow(table(call, "share_activities"), "id", id);
    if (activity.is_null() || claimsOf(call).contains(id)) return Json{{"bouns", Json::array()}};
    call.store.entry("activityClaims", call.field("gameToken"))[id] = true;
    return Json{{"bouns", activity.value("bouns", Json::array())}};
}

}  // namespace

void addGifts(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/dhrecord", [](Call& call) {
        const Account& account = checkedBuyer(call);
        return accepted({{"list", giftsNotHad(call, &account)}});
    });
    routes.add(RouteKind::GamesOwn, "/getGoods_new", listExchangeGifts);
    routes.add(RouteKind::PaidInItsAnswer, "/userdh2017", readsRecords(redeem, declined));
    routes.add(RouteKind::GamesOwn, "/userdhcomplete2017", readsRecords(markRedeemed, declined));
    routes.addSigned(RouteKind::GamesOwn, "/getGamePayGiftInfo", [](Call& call) {
        call.checkSignedCode();
        return Json{{"status", 1}, {"payGiftList", table(call, "pay_gift")}};
    });
    routes.addForAccountIds(RouteKind::GamesOwn, "/getmyactivity", listActivities);
    routes.addForAccountIds(RouteKind::Players, "/lqactivity", claimActivity);
    routes.addForAccountIds(RouteKind::GamesOwn, "/shareresult", [](Call&) { return accepted(); });
    routes.add(RouteKind::GamesOwn, "/siexchange/getGoods", listSpecialGoods);
}

}  // namespace service
