/*
 * Answers the calls that describe boxes, open a box with drawn rewards and open a box whose
 * rewards the player picks. Rows of the "boxes" table drive all of it: a row with "guaranteedNum"
 * can be opened by drawing, one with "freeNum" by picking. Both openings make all their checks
 * before they touch the account, then take the gold, hand out the rewards and take the boxes last,
 * while the answer is built. Two counters live in the account's records: openings per box, and
 * draws per account.
 */
#include <random>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

/// The answers that the box screens tell apart.
constexpr int kOpened = 1, kRefused = 2;
constexpr int64_t kGoldGoods = GoldId::kSpecialItems.first;

Json refusal(const std::string& message) {
    return Json{{"status", kRefused}, {"err_message", message}};
}

std::string key(int64_t id) {
    return std::to_string(id);
}

/// Openings since the guarantee was last given.
int64_t opensOf(const Account& account, int64_t boxId) {
    // A box never opened has no entry and counts as 0.
    return recordOf(account, kBoxOpens).value(key(boxId), int64_t{0});
}

Reply describeBox(Call& call) {
    call.checkSignedCode();
    Json box = findRow(table(call, "boxes"), "boxID", call.number("boxID"));
    if (box.is_null()) return Json{{"status", 0}, {"message", {{"err_message", "There is no such box."}}}};
    box.erase("held");
    // Only a box with a guarantee shows how far the player has come towards it.
    if (box.contains("guaranteedNum")) box["openNum"] = opensOf(call.account(), call.number("boxID"));
    return Json{{"status", 1}, {"message", {{"isotherReward", false}, {"box", box}}}};
}

/// Gold and the special goods are kept here; the mall's goods, counted in pieces, are owed until the game's receipts
/// fetch them into its bag, so that an answer that never reaches the game loses none.
void give(Account account, Json& given, int64_t goodsId, int64_t count) {
    if (goodsId == kGoldGoods)
        addGold(account, count);
    else if (GoldId::isCountedReward(static_cast<int>(goodsId)))
        addSpecialGoods(account, static_cast<int>(goodsId), count);
    else if (goodsId > 0 && count > 0)
        owePieces(account, static_cast<int>(goodsId), count);
    given.push_back({{"gid", goodsId}, {"num", count}});
}

// The caller has checked that the account holds this many. The number answered is read after the
// subtraction and the rewards, so it is what remains: 5 held and 2 opened leave 3.
Json takeBoxes(Account account, int64_t boxId, int64_t count) {
    addSpecialGoods(account, static_cast<int>(boxId), -count);
    touchLedger(account);
    return Json::array({{{"gid", boxId}, {"num", specialGoodsOf(account, static_cast<int>(boxId))}}});
}

/// Draws by the odds; the draws of an account follow one another the same way on every run.
const Json* draw(Account account, const Json& rewards) {
    int64_t total = 0;
    // A negative weight counts as 0 here and in the loop below; the two must agree, or the ticket
    // could outlast the list.
    for (const Json& reward : rewards) total += std::max<int64_t>(reward.value("odd", 0), 0);
    if (total <= 0) return nullptr;
    const int64_t drawn = numberRecordOf(account, kBoxDraws);
    // The number of the draw is its seed, so it must move on with each draw, or every box would
    // yield the same reward. The counter is shared by all boxes of the account.
    setNumberRecord(account, kBoxDraws, drawn + 1);
    std::mt19937 roll(static_cast<uint32_t>(drawn * 7919 + 17));
    int64_t ticket = std::uniform_int_distribution<int64_t>(0, total - 1)(roll);
    // Walks the weights until the ticket is used up. With odds 10, 30 and 60, ticket 35 falls to
    // 25, then to -5, and picks the second reward. A weight of 0 is never picked. The result
    // points into the caller's list, which must outlive it.
    for (const Json& reward : rewards) {
        ticket -= std::max<int64_t>(reward.value("odd", 0), 0);
        if (ticket < 0) return &reward;
    }
    return nullptr;
}

Reply openBlindBox(Call& call) {
    call.checkSignedCode();
    const Json& report = call.json();
    const int64_t boxId = memberOf(report, "boxID", int64_t{0}), count = memberOf(report, "num", int64_t{0});
    const Json box = findRow(table(call, "boxes"), "boxID", boxId);
    if (box.is_null() || !box.contains("guaranteedNum")) return refusal("There is no such box.");
    Account account = call.account();
    if (count < 1 || specialGoodsOf(account, static_cast<int>(boxId)) < count)
        return refusal("You hold too few boxes.");

    // The custom award: the named rewards come with every box, each at its price.
    std::vector<Json> named;
    if (memberOf(report, "isCustomAward", false))
        for (const Json& id : memberOf(report, "gids", Json::array()))
            for (const Json& reward : box["reward_list"])
                if (reward.value("_id", "") == id && reward.value("price", 0) > 0) named.push_back(reward);
    int64_t price = 0;
    for (const Json& reward : named) price += costOf(count, reward.value("price", int64_t{0}));
    if (goldOf(account) < price) return refusal("You have too little gold.");
    addGold(account, -price);

    Json given = Json::array();
    const int64_t needed = box.value("guaranteedNum", int64_t{0});
    for (int64_t i = 0; i < count; ++i) {
        for (const Json& reward : named) give(account, given, reward.value("gid", 0), reward.value("num", 0));
        if (named.empty())
            if (const Json* reward = draw(account, box["reward_list"]))
                give(account, given, reward->value("gid", 0), reward->value("num", 0));
        // Custom awards count as openings too. With "guaranteedNum" 10 and 9 openings kept, this
        // one makes 10, gives the guaranteed list on top and starts again from 0; 20 boxes at once
        // can therefore earn it twice.
        const int64_t opens = opensOf(account, boxId) + 1;
        recordToChange(account, kBoxOpens)[key(boxId)] = opens;
        if (needed <= 0 || opens < needed) continue;
        for (const Json& reward : box.value("guaranteed_list", Json::array()))
            give(account, given, reward.value("gid", 0), reward.value("num", 0));
        recordToChange(account, kBoxOpens)[key(boxId)] = 0;
    }
    return Json{{"status", kOpened}, {"curGoods", takeBoxes(account, boxId, count)}, {"goods", given}};
}

Reply openOptionalBox(Call& call) {
    call.checkSignedCode();
    const Json& report = call.json();
    const int64_t boxId = memberOf(report, "boxID", int64_t{0});
    const Json box = findRow(table(call, "boxes"), "boxID", boxId);
    if (box.is_null() || !box.contains("freeNum")) return refusal("There is no such box.");
    Account account = call.account();
    if (specialGoodsOf(account, static_cast<int>(boxId)) < 1) return refusal("You hold no such box.");
    const Json free = memberOf(report, "gid", Json::array()), extra = memberOf(report, "extra", Json::array());
    if (!free.is_array() || !extra.is_array() || static_cast<int64_t>(free.size()) > box.value("freeNum", 0))
        return refusal("That is more than the box holds.");
    const int64_t price = costOf(static_cast<int64_t>(extra.size()), box.value("boxMoney", int64_t{0}));
    // Without a price set, extra picks would cost nothing, so they are refused.
    if (!extra.empty() && box.value("boxMoney", 0) <= 0) return refusal("No more picks are sold.");
    if (goldOf(account) < price) return refusal("You have too little gold.");

    // Every pick is looked up before any gold is taken, so one unknown pick refuses the call with
    // the account unchanged.
    std::vector<Json> picked;
    for (const Json* picks : {&free, &extra})
        for (const Json& goodsId : *picks) {
            const Json reward = findRow(box["reward_list"], "gid", goodsId);
            if (reward.is_null()) return refusal("The box holds no such goods.");
            picked.push_back(reward);
        }
    addGold(account, -price);
    Json given = Json::array();
    for (const Json& reward : picked) give(account, given, reward.value("gid", 0), reward.value("num", 0));
    return Json{{"status", kOpened}, {"curGoods", takeBoxes(account, boxId, 1)}, {"goods", given}};
}

}  // namespace

void addBoxes(Routes& routes) {
    routes.addSigned(RouteKind::Players, "/getBindBoxInfo", describeBox);
    routes.addSigned(RouteKind::Players, "/getOptionalBoxInfo", describeBox);
    routes.addSigned(RouteKind::OwedGrant, "/openBindBox", openBlindBox);
    routes.addSigned(RouteKind::OwedGrant, "/openOptionalBox", openOptionalBox);
}

}  // namespace service
