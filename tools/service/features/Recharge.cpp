#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kCollected = 0, kNotCollected = 2;

/// The exchange gifts on offer. The request names no token; when it comes with one, the gifts that account has had
/// are left out. Redeeming checks again either way.
Reply listExchangeGifts(Call& call) {
    const auto known = call.store.accounts().find(call.token());
    const Json used = known == call.store.accounts().end() ? Json::object() : known->value("usedGifts", Json::object());
    Json gifts = Json::array();
    for (const Json& gift : table(call, "exchange_gift"))
        if (!used.contains(std::to_string(gift.value("giftID", 0)))) gifts.push_back(gift);
    return gifts;
}

/// The one-key collect names the mall goods that the game is about to grant; each must be owed to the account or
/// bought and not yet received. All of them pass, or none is taken.
Reply checkItemList(Call& call) {
    Json& account = call.account();
    Json after = account;
    const Json body = call.json();
    const Json items = body.is_object() ? body.value("itemlist", Json()) : Json();
    if (!items.is_null() && !items.is_array()) return Json{{"status", kNotCollected}, {"message", "No goods list."}};
    for (const Json& item : items) {
        if (!item.is_object()) return Json{{"status", kNotCollected}, {"message", "A goods entry is damaged."}};
        const int goldId = item.value("gold_id", 0);
        const int64_t received = item.value("getNum", int64_t{0}), units = item.value("surplusNum", int64_t{0});
        if (units < 0 || received < 0) return Json{{"status", kNotCollected}, {"message", "Nothing to receive."}};
        if (!takeOwedGoods(after, goldId, units) && received + units > purchasesOf(after, goldId))
            return Json{{"status", kNotCollected}, {"message", "Not that many were bought."}};
    }
    account = std::move(after);
    return Json{{"status", kCollected}};
}

}  // namespace

void addRecharge(Routes& routes) {
    routes.add("/getGoods_new", listExchangeGifts);
    routes.addSigned("/checkitemlist", checkItemList);
}

}  // namespace service
