/*
 * Runs an event with a daily sign-in, kill tasks and two shops out of one table row, with the
 * account's part in it kept in a single progress record. Battle reports raise a separate kill
 * counter, which tasks are measured against. The activity answer joins the row with that record,
 * while sign-ins, task claims and purchases first note themselves in the record and then pay
 * through `grant`. Both shops go through `buy`, told apart by the key their counts are kept under.
 * Goods sold for money bypass it: an order is matched to its item and granted without touching the
 * record.
 */
#include <fmt/format.h>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/features/TreasureHunt.h"

namespace service {
namespace {

constexpr int kGold = GoldId::kSpecialItems.first;
// These numbers go out as a task's "status" in the activity answer, so the game reads them too.
constexpr int kInProgress = 0, kClaimable = 1, kClaimed = 2;
/// More enemies than any battle fields.
constexpr int64_t kMostKills = 10'000;

/// The running hunt of `json/treasure_hunt.json`: its days, tasks, two shops and their prices.
Json hunt(const Call& call) {
    // The first row is the one in force. Without rows the result is an empty object, so callers
    // can read its members with defaults and meet empty lists.
    const Json rows = table(call, "treasure_hunt");
    return rows.empty() ? Json::object() : rows.front();
}

// An account new to the hunt starts with empty "signs" and "tasks", which other methods read with
// `at` and so need present. A "lastSign" of -1 equals no present day, leaving the first sign-in
// open. The shops' counts are not started here; their readers fall back to an empty object.
RecordEntry progressOf(Account account) {
    const bool held = holdsRecord(account, kHunt);
    RecordEntry progress = recordToChange(account, kHunt);
    if (!held) progress = {{"signs", Json::array()}, {"lastSign", -1}, {"tasks", Json::array()}};
    return progress;
}

int64_t today(const Call& call) {
    return chinaDayOf(call.now());
}

// The result must stay a JSON object: callers of `buy` tell a refusal from bought goods by that
// type.
Json failure(const std::string& why) {
    return {{"status", -1}, {"message", {{"err_message", why}}}};
}

Json success(const char* section, Json members) {
    Json reply{{"status", 1}};
    reply["message"][section] = std::move(members);
    return reply;
}

// The claimed list is searched first, so a paid task stays claimed however high the counter
// stands. Kills are compared, not used up: with 50 kills, tasks asking 30 and 50 are both
// claimable and one asking 51 is in progress.
int taskState(const Account& account, const Json& progress, const Json& task) {
    for (const Json& id : progress.at("tasks"))
        if (id == task.at("id")) return kClaimed;
    return numberRecordOf(account, kHuntKills) >= task.value("kills", int64_t{0}) ? kClaimable : kInProgress;
}

// Searches the groups in table order and returns a copy of the first match, since the lists walked
// here are temporaries. `group` is written on a match alone; null means no task has the id.
Json findTask(const Json& event, int64_t id, int& group) {
    for (const Json& section : event.value("tasks", Json::array()))
        for (const Json& task : section.value("tasks", Json::array()))
            if (task.value("id", 0) == id) {
                group = section.value("group", 1);
                return task;
            }
    return nullptr;
}

/// A shop's goods as the game reads them: by id, with the times the account has bought each.
Json shopGoods(const Json& goods, const Json& bought, Json& times) {
    // `times` is a second result, filled along the way. Counts are looked up by the goods on sale,
    // so a count kept for an item no longer in the table is left out.
    Json listed = Json::object();
    for (const Json& item : goods) {
        const std::string id = std::to_string(item.value("id", 0));
        listed[id] = {{"str", item.value("str", "")},
                      {"time", item.value("time", 0)},
                      {"goods", item.value("goods", Json::array())},
                      {"consumes", item.value("consumes", Json::array())}};
        // A "key" marks goods sold for money, which `buy` refuses, so it is passed on just for the
        // items that have one.
        if (item.contains("key")) listed[id]["key"] = item.at("key");
        if (bought.contains(id)) times[id] = bought.at(id);
    }
    return listed;
}

/// Whether a grant's mall goods are owed until the game's receipts fetch them, as every claim's and purchase's are, so
/// that an answer lost after the grant loses none; or the game's to add, as for an order paid in money, which the game
/// receives against the ledger.
enum class MallGoods { Owed, ReceivedAgainstTheLedger };

/// Gold and the special goods are kept here; the mall's goods are owed in pieces, or the game's to add.
void grant(Account account, const Json& goods, int64_t units, MallGoods mall) {
    for (const Json& entry : goods) {
        const int id = entry.value("gid", 0);
        // The same `costOf` call as in `times`, so that what is granted and what the answer lists
        // agree.
        const int64_t count = costOf(units, entry.value("num", int64_t{0}));
        if (id == kGold)
            addGold(account, count);
        else if (GoldId::isCountedReward(id))
            addSpecialGoods(account, id, count);
        else if (mall == MallGoods::Owed && id > 0 && count > 0)
            owePieces(account, id, count);
    }
}

// The answer's counterpart of `grant`: it changes nothing and lists the entries in table order,
// gold and special goods included.
Json times(const Json& goods, int64_t units) {
    Json given = Json::array();
    for (const Json& entry : goods)
        given.push_back({{"gid", entry.value("gid", 0)}, {"num", costOf(units, entry.value("num", int64_t{0}))}});
    return given;
}

Reply report(Call& call) {
    call.checkSignedCode(fmt::format("&gkid={}&cycleNum={}&difficulty={}", call.number("gkid"), call.number("cycleNum"),
                                     call.number("difficulty")));
    Account account = call.account();
    // The field holds JSON text of its own. Anything but an object leaves `kills` null, which the
    // type test below refuses.
    const Json played = parseJson(call.field("searchDragons"));
    const Json kills = played.is_object() ? played.value("killPeople", Json()) : Json();
    // The type is tested before the range, so 12.5 or a text is refused without being compared. 0
    // and 10,000 pass, 10,001 does not, and a refusal leaves the counter as it was.
    if (!kills.is_number_integer() || kills < 0 || kills > kMostKills)
        throw Refusal(kBadRequest, "\"searchDragons\" names no count of kills");
    // A report names the kills of its own battle, so they are added: 120 held and 30 reported make
    // 150.
    setNumberRecord(account, kHuntKills, numberRecordOf(account, kHuntKills) + kills.get<int64_t>());
    return Json{{"status", 1}};
}

Reply activity(Call& call) {
    call.checkSignedCode();
    Account account = call.account();
    const Json event = hunt(call);
    if (event.empty()) return failure("No treasure hunt is running.");
    const Json& progress = progressOf(account);
    const bool signedToday = progress.value("lastSign", -1) == today(call);

    // The table's times are China time texts; the answer carries them in milliseconds, hence the
    // factor of 1000 on the seconds.
    Json act{{"aid", event.value("aid", 0)},
             {"gkid", event.value("gkid", 0)},
             {"currency", event.value("currency", 0)},
             {"content", event.value("content", "")},
             {"startTime", chinaTimeSeconds(event.value("startTime", "")) * 1000},
             {"endTime", chinaTimeSeconds(event.value("endTime", "")) * 1000}};
    const Json& sign = event.value("sign", Json::object());
    Json days = Json::object();
    int day = 0;
    // Days are keyed by position from "1", the same numbering that `signIn` writes into "signs".
    for (const Json& reward : sign.value("days", Json::array()))
        days[std::to_string(++day)] = {{"str", reward.value("str", "")},
                                       {"goods", reward.value("goods", Json::array())}};
    act["signObj"] = {{"title", sign.value("title", "")},
                      {"Img", sign.value("Img", "")},
                      {"content", sign.value("content", "")},
                      {"reward", days}};
    // Despite its name, "goods" here holds the numbers of the days signed so far.
    act["mySign"] = {{"daySignStatus", signedToday ? 1 : 0}, {"goods", progress.at("signs")}};

    const Json& market = event.value("activityShop", Json::object());
    Json bought = Json::object();
    act["activityShopObj"] = {{"aid", market.value("aid", 0)}, {"titleSTR", market.value("titleSTR", "")}};
    // A copy, so the paid and pending orders added below show in the answer without being written
    // to the record. Two bought from holdings, one paid and one in flight are shown as 4.
    Json marketBought = progress.value("actShop", Json::object());
    const Json paid = paidInActivity(account, market.value("aid", 0));
    for (const auto& [id, times] : paid.items()) marketBought[id] = marketBought.value(id, 0) + times.get<int64_t>();
    // Orders in flight count as the market's limit counts them (`recordOrder`).
    for (const Json& item : market.value("goods", Json::array())) {
        const int64_t activity = market.value("aid", 0), giftType = item.value("id", 0);
        const int64_t inFlight = ordersInFlight(call, account, [&](const Json& order) {
            return order.value("activityID", int64_t{-1}) == activity &&
                   order.value("giftType", int64_t{-1}) == giftType;
        });
        // A zero is not stored, so an item never bought gets no entry in the answer.
        if (inFlight > 0)
            marketBought[std::to_string(giftType)] = marketBought.value(std::to_string(giftType), 0) + inFlight;
    }
    act["activityShopObj"]["goods"]["1"]["goods"] =
        shopGoods(market.value("goods", Json::array()), marketBought, bought);
    // `bought` is filled by the `shopGoods` call above, so it must not be copied into the answer
    // any earlier. `exchanged` below follows the same order.
    act["myActivityShop"]["1"] = bought;
    const Json& shop = event.value("shop", Json::object());
    Json exchanged = Json::object();
    act["shopObj"] = {
        {"title", shop.value("title", "")},
        {"goods", shopGoods(shop.value("goods", Json::array()), progress.value("shop", Json::object()), exchanged)}};
    act["myShop"] = exchanged;

    for (const Json& section : event.value("tasks", Json::array())) {
        Json tasks = Json::array();
        for (const Json& task : section.value("tasks", Json::array()))
            tasks.push_back({{"id", task.value("id", 0)},
                             {"text", task.value("text", "")},
                             {"points", task.value("points", 0)},
                             {"status", taskState(account, progress, task)}});
        // Group 2 has a member of its own and any other group number falls to "myTaskObj". A later
        // section of the same member replaces the earlier one.
        act[section.value("group", 1) == 2 ? "myTaskObj2" : "myTaskObj"] = {{"title", section.value("title", "")},
                                                                            {"task", tasks}};
    }
    Json reply{{"status", 1}};
    reply["message"]["monthTaskAct"]["taskAct"] = act;
    return reply;
}

/// The next day of the hunt's sign-in, once a China day.
Reply signIn(Call& call) {
    call.checkSignedCode();
    Account account = call.account();
    RecordEntry progress = progressOf(account);
    const Json days = hunt(call).value("sign", Json::object()).value("days", Json::array());
    if (progress->value("lastSign", -1) == today(call)) return failure("今天已经签到过了");
    // The reward follows the number of sign-ins, not the calendar, so a missed day skips nothing:
    // after three signs the index is 3, the fourth reward, recorded as 4.
    const size_t next = progress->at("signs").size();
    // This also answers when no hunt is running, as the list of days is then empty.
    if (next >= days.size()) return failure("没有可以签到的日子了");
    progress["signs"].push_back(next + 1);
    progress["lastSign"] = today(call);
    const Json goods = days.at(next).value("goods", Json::array());
    grant(account, goods, 1, MallGoods::Owed);
    return success("monthTaskAct", {{"goods", goods}, {"mySign", {{"goods", progress->at("signs")}}}});
}

/// A task pays the hunt's currency once, when the battle reports have reached it.
Reply claimTask(Call& call) {
    const int64_t id = call.number("id");
    call.checkSignedCode(fmt::format("&id={}", id));
    Account account = call.account();
    RecordEntry progress = progressOf(account);
    const Json event = hunt(call);
    int group = 0;
    const Json task = findTask(event, id, group);
    if (task.is_null()) return failure("没有这个任务");
    // A task claimed before, its answer lost, is refused as claimed: the game reads the hunt again on it.
    const int state = taskState(account, progress, task);
    if (state == kClaimed) return failure("任务奖励已经领取过了");
    if (state != kClaimable) return failure("任务还没有完成");
    progress["tasks"].push_back(id);
    // An array of one object, the shape that `grant` and the answer share. The amount is the
    // task's "points", in the currency the hunt's row names.
    const Json goods = Json::array({{{"gid", event.value("currency", 0)}, {"num", task.value("points", 0)}}});
    grant(account, goods, 1, MallGoods::Owed);
    return success("monthTaskAct", {{"goods", goods}});
}

/// Buys `num` of one of a shop's goods at the table's price, within its limit, paid from what the account holds.
Json buy(Call& call, const Json& goods, const char* ledgerKey, int64_t id, int64_t units) {
    // The result has three forms that callers must tell apart: null for an unknown item or fewer
    // than one unit, an object for a refusal ready to send, and an array of the goods given. Every
    // check comes before the first change, so a refused purchase costs nothing.
    Account account = call.account();
    RecordEntry progress = progressOf(account);
    Json item = nullptr;
    for (const Json& entry : goods)
        if (entry.value("id", 0) == id) item = entry;
    if (item.is_null() || units < 1) return nullptr;
    const std::string key = std::to_string(id);
    const int64_t before = progress->value(ledgerKey, Json::object()).value(key, 0);
    const int64_t limit = item.value("time", int64_t{0});
    // A limit of 0 means none. Subtracting keeps a huge `units` from overflowing a sum: with a
    // limit of 5 and 3 bought, 2 more pass and 3 are refused.
    if (limit > 0 && units > limit - before) return failure("已达购买上限");
    if (item.value("key", 0) > 0) return failure("这件商品要用现金购买");
    // Prices are gone through twice, first to check and then to take. In a single pass, a shortage
    // in the second currency would be found after the first had been paid.
    for (const Json& price : item.value("consumes", Json::array())) {
        const int currency = price.value("gid", 0);
        const int64_t cost = costOf(units, price.value("num", int64_t{0}));
        const int64_t held = currency == kGold ? goldOf(account) : specialGoodsOf(account, currency);
        if (held < cost) return failure(currency == kGold ? "元宝不足" : "道具不足");
    }
    for (const Json& price : item.value("consumes", Json::array())) {
        const int currency = price.value("gid", 0);
        const int64_t cost = costOf(units, price.value("num", int64_t{0}));
        currency == kGold ? addGold(account, -cost) : addSpecialGoods(account, currency, -cost);
    }
    // Counted under the shop's own key, so equal ids in the two shops do not share a limit.
    progress[ledgerKey][key] = before + units;
    grant(account, item.value("goods", Json::array()), units, MallGoods::Owed);
    return times(item.value("goods", Json::array()), units);
}

}  // namespace

std::optional<Reply> buyInTreasureMarket(Call& call) {
    const int64_t aid = call.number("aid"), gid = call.number("gid"), rid = call.number("rid"),
                  num = call.number("num");
    const Json market = hunt(call).value("activityShop", Json::object());
    // Another activity's request is handed back with nothing checked or changed, so that the
    // caller can treat it as its own.
    if (market.empty() || market.value("aid", 0) != aid) return std::nullopt;
    call.checkSignedCode(fmt::format("&aid={}&gid={}&rid={}&num={}", aid, gid, rid, num));
    // The item is named by `rid`; `gid` serves the signed text alone.
    const Json given = buy(call, market.value("goods", Json::array()), "actShop", rid, num);
    if (given.is_null()) return failure("没有这件商品");
    if (given.is_object()) return given;
    return success("activity", {{"goods", given}});
}

Json treasureMarketGoods(const Call& call, const Json& order) {
    const Json market = hunt(call).value("activityShop", Json::object());
    // The two defaults differ on purpose of the comparison: an order without an activity never
    // matches a market without an "aid". The item test below does the same.
    if (market.empty() || order.value("activityID", int64_t{-1}) != market.value("aid", int64_t{0})) return nullptr;
    // The order names the element by "giftType", as the game's market sends it.
    for (const Json& item : market.value("goods", Json::array()))
        if (item.value("id", int64_t{0}) == order.value("giftType", int64_t{-1})) return item;
    return nullptr;
}

// An order stands for one unit. The progress record is left alone, as `activity` adds paid orders
// from `paidInActivity`.
void grantTreasureMarketOrder(const Call& call, Account account, const Json& order) {
    if (const Json item = treasureMarketGoods(call, order); item.is_object())
        grant(account, item.value("goods", Json::array()), 1, MallGoods::ReceivedAgainstTheLedger);
}

namespace {

Reply exchange(Call& call) {
    const int64_t id = call.number("id"), num = call.number("num");
    call.checkSignedCode(fmt::format("&id={}&num={}", id, num));
    // Without a running hunt the goods are empty, and `buy` answers null as for an unknown item.
    const Json given =
        buy(call, hunt(call).value("shop", Json::object()).value("goods", Json::array()), "shop", id, num);
    if (given.is_null()) return failure("没有这件商品");
    if (given.is_object()) return given;
    return success("monthTaskAct", {{"goods", given}});
}

}  // namespace

// The market's purchase has no route here, since its path is registered with the welfare funds,
// whose handler calls `buyInTreasureMarket` first. The three routes that pay goods are of the kind
// `OwedGrant`.
void addTreasureHunt(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/updateMonthTaskActivityGK", report);
    routes.addSigned(RouteKind::GamesOwn, "/getMonthTaskActivity", activity);
    routes.addSigned(RouteKind::OwedGrant, "/getMonthTaskActivitySignReward", signIn);
    routes.addSigned(RouteKind::OwedGrant, "/getMonthTaskActivityReward", claimTask);
    routes.addSigned(RouteKind::OwedGrant, "/getMonthTaskActivityShopReward", exchange);
}

}  // namespace service
