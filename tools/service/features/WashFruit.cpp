#include <algorithm>

#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kGoldCurrency = 1;
constexpr int kAbilities = 5;
/// The owed washes kept of an account at most; an older one is let go.
constexpr size_t kMostOwedWashes = 16;
/// The general table's start values and the request's names for them, in the game's order of the five abilities.
constexpr const char* kStartKeys[kAbilities] = {"atk", "ints", "def", "burst", "fortune"};
constexpr const char* kAttributeKeys[kAbilities] = {"Power", "Intellegence", "Defence", "Explosion", "Fortune"};

Json washRefusal(const std::string& message) {
    return Json{{"status", 0}, {"message", message}};
}

/// The terms of the generals that may be washed, from the service's own table.
Json shownTerms(const Call& call) {
    Json shown = Json::array();
    for (const Json& terms : table(call, "xiguo_config"))
        if (terms.value("isdisplay", 0) == 1) shown.push_back(terms);
    return shown;
}

int64_t washesOf(const Account& account, int64_t hid) {
    return recordOf(account, kWashes).value(std::to_string(hid), int64_t{0});
}

/// The washes charged whose yes the game may not have heard, the newest last. A wash is charged before the game changes
/// the general, so one whose answer was lost stays owed here until the game names it had (`hadWashes`, as the terms are
/// next asked for), and the game applies it once as it reads the list. A wash is its playthrough's ("game", as the game
/// that asked for it named it): only a game of it is listed it, or given back its price.
RecordEntry owedWashes(Account account) {
    return listRecordToChange(account, kWashesOwed);
}

/// The owed washes that the game could not apply, their price given back, the newest last: kept so that a game whose
/// answer was lost hears of them at its next read of the terms, and a wash is never given back twice.
RecordEntry returnedWashes(Account account) {
    return listRecordToChange(account, kWashesReturned);
}

/// Whether the owed wash is the playthrough `game`'s: one charged for it, or one charged before washes named their
/// playthrough, which is every game's.
bool ofTheGame(const Json& wash, const std::string& game) {
    const std::string of = wash.value("game", "");
    return of.empty() || of == game;
}

/// The owed washes of the playthrough in play.
Json owedToTheGame(Account account, const std::string& game) {
    Json listed = Json::array();
    for (const Json& wash : *owedWashes(account))
        if (ofTheGame(wash, game)) listed.push_back(wash);
    return listed;
}

/// Gives back the price of each owed wash of the playthrough in play (`game`) that the game names as one that it could
/// no longer apply (`notApplied`), the general changed since it was asked for: the price and the free wash that the
/// service's own record of the charge holds, whatever the request says, and the wash is owed no more. Another
/// playthrough's wash is not this game's to name: one of its saves may hold its fruit. The returned washes that the
/// game names are listed in the answer, those given back earlier too, so that a game that lost the answer hears of
/// them.
Json returnNotApplied(Account account, const Json& notApplied, const std::string& game) {
    Json listed = Json::array();
    if (!notApplied.is_array()) return listed;
    const auto named = [&](const Json& wash) {
        return std::find(notApplied.begin(), notApplied.end(), wash.value("id", Json())) != notApplied.end();
    };
    RecordEntry owed = owedWashes(account);
    Json kept = Json::array();
    for (const Json& wash : *owed) {
        if (!named(wash) || !ofTheGame(wash, game)) {
            kept.push_back(wash);
            continue;
        }
        const int64_t price = wash.value("price", int64_t{0});
        const bool gold = wash.value("gold", true);
        const int goods = wash.value("goods", 0);
        if (gold) {
            addGold(account, price);
            touchLedger(account);
        } else {
            addSpecialGoods(account, goods, price);
        }
        const int64_t hid = wash.value("hid", int64_t{0});
        const bool counted = wash.value("counted", false);
        if (counted)
            recordToChange(account, kWashes)[std::to_string(hid)] = std::max<int64_t>(washesOf(account, hid) - 1, 0);
        RecordEntry returned = returnedWashes(account);
        returned.push_back({{"id", wash.value("id", "")},
                            {"hid", hid},
                            {"counted", counted},
                            {"price", price},
                            {"gold", gold},
                            {"goods", goods}});
        if (returned->size() > kMostOwedWashes) returned.erase(size_t{0});
    }
    owed = std::move(kept);
    for (const Json& wash : *returnedWashes(account))
        if (named(wash)) listed.push_back(wash);
    return listed;
}

/// Lets go of the owed washes that the game names had.
void dropHadWashes(Account account, const Json& had) {
    if (!had.is_array()) return;
    RecordEntry owed = owedWashes(account);
    Json kept = Json::array();
    for (const Json& wash : *owed)
        if (std::find(had.begin(), had.end(), wash.value("id", Json())) == had.end()) kept.push_back(wash);
    owed = std::move(kept);
}

Reply describeWashes(Call& call) {
    call.checkSignedCode();
    Account account = call.account();
    dropHadWashes(account, memberOf(call.json(), "hadWashes", Json()));
    const std::string game = memberOf(call.json(), "game", std::string());
    const Json returned = returnNotApplied(account, memberOf(call.json(), "notAppliedWashes", Json()), game);
    const Json terms = shownTerms(call);
    Json items = Json::array();
    for (const Json& general : terms) {
        const int id = general.value("currency_id", 0);
        if (general.value("currency_type", kGoldCurrency) != kGoldCurrency && GoldId::isCountedReward(id))
            items.push_back({{"goodID", id}, {"count", specialGoodsOf(account, id)}});
    }
    return Json{{"status", 1},
                {"data",
                 {{"configList", terms},
                  {"goldNum", goldOf(account)},
                  {"spItemList", items},
                  {"owedWashes", owedToTheGame(account, game)},
                  {"returnedWashes", returned}}}};
}

/// The points raised above the start values, which a per-point wash charges; the start values are the table's.
std::optional<int64_t> raisedPoints(const Call& call, int64_t hid, const Json& attribute) {
    const Json heroes = table(call, "dic_hero");
    const Json general = findRow(heroes, "hid", hid);
    if (general.is_null() || !attribute.is_object()) return std::nullopt;
    int64_t raised = 0;
    for (int ability = 0; ability < kAbilities; ++ability) {
        const std::string name = kAttributeKeys[ability];
        const Json& before = attribute.value("pre" + name + "Attribute", Json());
        const Json& after = attribute.value("after" + name + "Attribute", Json());
        if (!before.is_number_integer() || !after.is_number_integer()) return std::nullopt;
        if (after.get<int64_t>() != general.value(kStartKeys[ability], int64_t{0})) return std::nullopt;
        int64_t points = 0;
        if (__builtin_sub_overflow(before.get<int64_t>(), after.get<int64_t>(), &points) ||
            __builtin_add_overflow(raised, points, &raised))
            return std::nullopt;
    }
    return raised;
}

// The price is the service's: per point from the start values in its own table, or one fee once the account's free
// washes of that general are spent. The fruit counts in the request are the game's business and change nothing here.
Reply chargeWash(Call& call) {
    call.checkSignedCode();
    const Json& request = call.json();
    if (!request.is_object()) return washRefusal("The wash request is unreadable.");
    const std::string game = memberOf(request, "game", std::string());
    if (game.size() > kLongestKey) return washRefusal("The wash request is unreadable.");
    const int64_t hid = memberOf(request, "hid", int64_t{0});
    const Json terms = findRow(shownTerms(call), "hid", hid);
    if (terms.is_null()) return washRefusal("This general cannot be washed.");

    Account account = call.account();
    const bool flatFee = terms.value("reversible", 0) != 0;
    int64_t units = 0;
    if (flatFee) {
        units = washesOf(account, hid) >= terms.value("count", int64_t{0}) ? 1 : 0;
    } else {
        const std::optional<int64_t> raised = raisedPoints(call, hid, memberOf(request, "attribute", Json()));
        if (!raised) return washRefusal("The values before and after the wash do not fit this general.");
        units = *raised;
    }
    if (units < 0 || memberOf(request, "num", int64_t{-1}) != units)
        return washRefusal("The price of this wash has changed.");

    const bool gold = terms.value("currency_type", kGoldCurrency) == kGoldCurrency;
    const int goods = terms.value("currency_id", 0);
    const int64_t price =
        costOf(units, gold ? terms.value("price_gold", int64_t{0}) : terms.value("price_specialItem", int64_t{0}));
    const int64_t held = gold ? goldOf(account) : specialGoodsOf(account, goods);
    if (price < 0 || held < price)
        return washRefusal(gold ? "You have too little gold." : "You hold too few of the price.");
    if (gold) {
        addGold(account, -price);
        touchLedger(account);
    } else {
        addSpecialGoods(account, goods, -price);
    }
    if (flatFee) recordToChange(account, kWashes)[std::to_string(hid)] = washesOf(account, hid) + 1;
    // The wash as the game asked for it, which a game of its playthrough applies from the list if this answer never
    // reaches it.
    const std::string id = randomHex(8);
    owedWashes(account).push_back({{"id", id},
                                   {"hid", hid},
                                   {"counted", flatFee},
                                   {"price", price},
                                   {"gold", gold},
                                   {"goods", goods},
                                   {"attribute", memberOf(request, "attribute", Json::object())},
                                   {"guoziInfo", memberOf(request, "guoziInfo", Json::array())}});
    RecordEntry owed = owedWashes(account);
    if (!game.empty()) owed[owed->size() - 1]["game"] = game;
    if (owed->size() > kMostOwedWashes) owed.erase(size_t{0});
    return Json{{"status", 1}, {"washId", id}};
}

}  // namespace

void addWashFruit(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getXiguoConfig", describeWashes);
    routes.addSigned(RouteKind::Players, "/reduceUserXiguoGold", chargeWash);
}

}  // namespace service
