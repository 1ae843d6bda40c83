#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

/// The lucky turntable and the community activities of the activity centre. The turntable of "lucky_draw" rolls its
/// prizes here by their odds, charges a draw in its special item, tickets or gold, gives a free ticket a day where it
/// offers one, and gives exchange points that the shop of "DrawExchangeList" takes. What a draw or an exchange wins the
/// service books as it answers: gold and special goods it counts itself, and the goods of the mall it owes until the
/// game's receipts fetch them, so that an answer lost on its way loses nothing. A community activity of
/// "community_activities" counts an account's points from its won stages, and owes the goods of a claimed tier, which
/// the game fetches with goods receipts.
namespace service {
namespace {

enum Code { kDone = 1, kFailed = -1, kCannotPay = -2 };
constexpr int kDrawsOfTen = 10;
/// The draws that the record keeps for the draw log, the latest.
constexpr size_t kDrawsLogged = 100;
/// Prizes of these ids are bags of ingots: their count is gold, paid at once.
constexpr int kIngotBagsFrom = 99993, kIngotBagsTo = 99996;

Json codeOnly(int code) {
    return Json{{"code", code}};
}

/// Books what a draw or an exchange won: a bag of ingots is gold at once, a special item is counted, and the goods of
/// the mall are owed.
void book(Account account, int64_t goldId, int64_t count) {
    if (count <= 0) return;
    const int id = static_cast<int>(goldId);
    if (id >= kIngotBagsFrom && id <= kIngotBagsTo)
        addGold(account, count);
    else if (GoldId::isCountedReward(id))
        addSpecialGoods(account, id, count);
    else if (id > 0)
        oweGoods(account, id, static_cast<int>(count));
}

/// The running draw: the first of the table.
Json runningDraw(const Call& call) {
    const Json draws = table(call, "lucky_draw");
    return draws.empty() ? Json() : draws.front();
}

RecordEntry drawRecordOf(Account account, int64_t drawID) {
    RecordEntry record = recordToChange(account, kLuckyDraw)[std::to_string(drawID)];
    if (!record->is_object()) record = Json::object();
    return record;
}

Json prizesOf(const Json& draw) {
    Json prizes = draw.value("prizes", Json::array());
    std::stable_sort(prizes.begin(), prizes.end(),
                     [](const Json& a, const Json& b) { return a.value("index", 0) < b.value("index", 0); });
    return prizes;
}

Json exchangesOf(const Call& call, int64_t drawID) {
    Json offers = Json::array();
    for (const Json& offer : table(call, "DrawExchangeList"))
        if (offer.value("drawID", 0) == drawID) offers.push_back(offer);
    return offers;
}

/// A draw that names its end ("endTime", China time) takes no draws after it.
bool hasEnded(const Call& call, const Json& draw) {
    const std::string end = draw.value("endTime", "");
    return !end.empty() && call.now() > chinaTimeSeconds(end);
}

int64_t ticketsOf(const Json& draw, const Json& record) {
    return record.value("tickets", draw.value("startTickets", int64_t{0}));
}

int64_t chinaDay(const Call& call) {
    return chinaDayOf(call.now());
}

/// A draw with "freeTickets" gives that many tickets once a China day, to be claimed.
bool freeTicketWaits(const Call& call, const Json& draw, const Json& record) {
    return draw.value("freeTickets", 0) > 0 && record.value("freeTicketDay", int64_t{-1}) != chinaDay(call);
}

Reply drawInfo(Call& call) {
    Account account = call.account();
    const Json draw = runningDraw(call);
    if (draw.is_null()) return codeOnly(0);
    const int64_t drawID = draw.value("drawID", 0);
    RecordEntry record = drawRecordOf(account, drawID);
    Json exchanges = Json::array(), taken = Json::array();
    for (const Json& offer : exchangesOf(call, drawID)) {
        exchanges.push_back({{"itemID", offer.value("itemID", -1)},
                             {"itemNum", offer.value("itemNum", 0)},
                             {"exchangeCost", offer.value("exchangeCost", 0)}});
        const std::string id = std::to_string(offer.value("itemID", -1));
        if (record->contains("taken") && record["taken"]->contains(id))
            taken.push_back({{"itemID", offer.value("itemID", -1)}, {"itemNum", record["taken"][id]}});
    }
    Json prizes = Json::array();
    for (const Json& prize : prizesOf(draw))
        prizes.push_back({{"itemID", prize.value("itemID", 0)},
                          {"itemNum", prize.value("itemNum", 0)},
                          {"index", prize.value("index", 0)}});
    return Json{{"code", kDone},
                {"saveInfo", ledgerOf(call)},
                {"drawNum", ticketsOf(draw, record)},
                {"drawID", drawID},
                {"exchangeNum", record->value("points", int64_t{0})},
                {"cost", draw.value("cost", 0)},
                {"tickNum", draw.value("tickNum", 1)},
                {"otherPid", draw.value("otherPid", 0)},
                {"otherNum", draw.value("otherNum", 0)},
                {"exchangeItemList", exchanges},
                {"drawItemList", prizes},
                {"userExchangeList", taken},
                {"context", draw.value("context", "")},
                {"drawName", draw.value("drawName", "")},
                {"isFree", freeTicketWaits(call, draw, record)},
                {"drawEndTime", chinaTimeSeconds(draw.value("endTime", ""))}};
}

/// Takes the price of `draws` draws: the special item when the draw names one, else tickets as far as they go and
/// gold for the rest. False, and nothing taken, when the account cannot pay.
bool charge(Account account, const Json& draw, RecordEntry record, int draws) {
    const int otherPid = draw.value("otherPid", 0);
    if (otherPid > 0) {
        const int64_t price = int64_t{draws} * draw.value("otherNum", 1);
        if (specialGoodsOf(account, otherPid) < price) return false;
        addSpecialGoods(account, otherPid, -price);
        return true;
    }
    const int64_t perDraw = std::max(draw.value("tickNum", 1), 1);
    const int64_t tickets = ticketsOf(draw, record);
    const int64_t covered = std::min<int64_t>(tickets / perDraw, draws);
    const int64_t gold = (draws - covered) * draw.value("cost", 0);
    if (goldOf(account) < gold) return false;
    record["tickets"] = tickets - covered * perDraw;
    if (gold > 0) addGold(account, -gold);
    return true;
}

/// One prize by the odds, repeatable from the account's count of draws; its place is its rank by index.
std::pair<Json, int> roll(const Json& prizes, RecordEntry record) {
    int64_t total = 0;
    for (const Json& prize : prizes) total += std::max(prize.value("odd", 1), 0);
    const int64_t drawn = record->value("draws", int64_t{0});
    record["draws"] = drawn + 1;
    std::mt19937 generator(static_cast<uint32_t>(drawn * 7919 + 31));
    int64_t ticket = total > 0 ? std::uniform_int_distribution<int64_t>(0, total - 1)(generator) : 0;
    for (size_t place = 0; place < prizes.size(); ++place) {
        ticket -= std::max(prizes[place].value("odd", 1), 0);
        if (ticket < 0) return {prizes[place], static_cast<int>(place)};
    }
    return {prizes.empty() ? Json() : prizes.back(), static_cast<int>(prizes.size()) - 1};
}

Reply drawTimes(Call& call, int draws) {
    Account account = call.account();
    const Json draw = runningDraw(call);
    if (draw.is_null() || call.number("drawID") != draw.value("drawID", 0) || hasEnded(call, draw))
        return codeOnly(kFailed);
    const Json prizes = prizesOf(draw);
    if (prizes.empty()) return codeOnly(kFailed);
    RecordEntry record = drawRecordOf(account, draw.value("drawID", 0));
    if (!charge(account, draw, record, draws)) return codeOnly(kCannotPay);
    Json won = Json::array();
    for (int i = 0; i < draws; ++i) {
        const auto [prize, place] = roll(prizes, record);
        book(account, prize.value("itemID", int64_t{0}), prize.value("itemNum", int64_t{0}));
        won.push_back(
            {{"rewardID", prize.value("itemID", 0)}, {"rewardNum", prize.value("itemNum", 0)}, {"rewardIndex", place}});
        record["log"].push_back(
            {{"itemID", prize.value("itemID", 0)}, {"itemNum", prize.value("itemNum", 0)}, {"drawDate", call.now()}});
    }
    // The record shows the latest draws; older ones go, so that the log stays a popup's worth.
    if (Json log = *record["log"]; log.size() > kDrawsLogged) {
        log.erase(log.begin(), log.end() - static_cast<std::ptrdiff_t>(kDrawsLogged));
        record["log"] = std::move(log);
    }
    record["points"] = record->value("points", int64_t{0}) + int64_t{draws} * draw.value("pointsPerDraw", 0);
    Json reply{{"code", kDone}, {"saveInfo", ledgerOf(call)}, {"drawNum", ticketsOf(draw, record)}};
    if (draws == 1) {
        reply["rewardID"] = won[0]["rewardID"];
        reply["rewardNum"] = won[0]["rewardNum"];
        reply["rewardIndex"] = won[0]["rewardIndex"];
    } else {
        reply["rewardList"] = won;
    }
    return reply;
}

Reply claimFreeTicket(Call& call) {
    const Json draw = runningDraw(call);
    if (draw.is_null() || call.number("drawID") != draw.value("drawID", 0)) return codeOnly(kFailed);
    RecordEntry record = drawRecordOf(call.account(), draw.value("drawID", 0));
    if (!freeTicketWaits(call, draw, record)) return codeOnly(kFailed);
    record["freeTicketDay"] = chinaDay(call);
    record["tickets"] = ticketsOf(draw, record) + draw.value("freeTickets", 0);
    return Json{{"code", kDone}, {"tickNum", record["tickets"]}};
}

Reply drawLog(Call& call) {
    // Read, not made: asking after a wheel that the account never spun keeps nothing.
    const Json record =
        recordOf(call.account(), kLuckyDraw).value(std::to_string(call.number("drawID")), Json::object());
    return Json{{"code", kDone}, {"logList", record.is_object() ? record.value("log", Json::array()) : Json::array()}};
}

Reply exchange(Call& call) {
    Account account = call.account();
    const int64_t drawID = call.number("drawID"), itemID = call.number("itemID"), count = call.number("itemNum");
    const Json offer = findRow(exchangesOf(call, drawID), "itemID", itemID);
    if (offer.is_null()) return codeOnly(kFailed);
    RecordEntry record = drawRecordOf(account, drawID);
    RecordEntry taken = record["taken"][std::to_string(itemID)];
    const int64_t already = taken->is_number_integer() ? taken->get<int64_t>() : 0;
    // The row's count bounds what is left, so that no sum or product here can leave 64 bits.
    if (count <= 0 || count > offer.value("itemNum", int64_t{0}) - already) return codeOnly(kFailed);
    const int64_t price = costOf(count, offer.value("exchangeCost", int64_t{0}));
    const int64_t points = record->value("points", int64_t{0});
    if (points < price) return codeOnly(kCannotPay);
    record["points"] = points - price;
    taken = already + count;
    book(account, itemID, count);
    return Json{{"code", kDone}, {"exchangeNum", points - price}, {"saveInfo", ledgerOf(call)}};
}

// The community activities

Json refused(const std::string& text) {
    return Json{{"status", 0}, {"message", {{"err_msg", text}}}};
}

/// Only the stages of the game's table count, whatever an older service kept.
int64_t pointsOf(const Call& call, const Json& activity) {
    const Json& wins = recordOf(call.account(), kStageWins);
    const Json stages = table(call, "dic_gk");
    int64_t won = 0;
    for (const auto& [stage, count] : wins.items())
        won += !findRow(stages, "gkid", std::strtoll(stage.c_str(), nullptr, 10)).is_null();
    return activity.value("startPoints", int64_t{0}) + won * activity.value("pointsPerStage", 0);
}

RecordEntry claimsOf(Account account, int64_t actID) {
    RecordEntry claims = recordToChange(account, kCommunityClaims)[std::to_string(actID)];
    if (!claims->is_array()) claims = Json::array();
    return claims;
}

/// The tiers by rising threshold, as the centre's tab shows them in the order given; equal ones keep the table's order.
Json tiersOf(const Json& activity, const Json& claims) {
    const Json listed = activity.value("tiers", Json::array());
    std::vector<Json> rows(listed.begin(), listed.end());
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        return a.value("pgNum", int64_t{0}) < b.value("pgNum", int64_t{0});
    });
    Json tiers = Json::array();
    for (const Json& tier : rows) {
        const int64_t needed = tier.value("pgNum", 0);
        tiers.push_back(
            {{"pgNum", needed},
             {"pgNumImg", tier.value("pgNumImg", "")},
             {"rewardList", tier.value("rewardList", Json::array())},
             {"userStatus", std::find(claims.begin(), claims.end(), Json(needed)) != claims.end() ? 1 : 0}});
    }
    return tiers;
}

Reply communityList(Call& call) {
    call.checkSignedCode();
    Account account = call.account();
    Json activities = Json::array();
    for (const Json& activity : table(call, "community_activities")) {
        Json entry;
        for (const char* key : {"kqShequActivityID", "actType", "actIndex", "actName", "actContext", "isScoreShow",
                                "actBGIMG", "actTitleIMG", "actLHIMG", "actDKIMG", "actNameShowIcon", "actNameSelIcon"})
            entry[key] = activity.value(key, Json());
        entry["pgNum"] = pointsOf(call, activity);
        entry["nowTime"] = call.now();
        entry["userRewardList"] = tiersOf(activity, claimsOf(account, activity.value("kqShequActivityID", 0)));
        activities.push_back(std::move(entry));
    }
    return Json{{"status", 1}, {"message", {{"actList", activities}}}};
}

Reply claimTier(Call& call) {
    const int64_t actID = call.number("actID"), pgNum = call.number("pgNum");
    call.checkSignedCode(fmt::format("&actID={}&pgNum={}", actID, pgNum));
    const Json activity = findRow(table(call, "community_activities"), "kqShequActivityID", actID);
    if (activity.is_null()) return refused("There is no such event.");
    const Json tier = findRow(activity.value("tiers", Json::array()), "pgNum", pgNum);
    if (tier.is_null()) return refused("There is no such reward.");
    Account account = call.account();
    RecordEntry claims = claimsOf(account, actID);
    if (std::find(claims->begin(), claims->end(), Json(pgNum)) != claims->end())
        return refused("This reward has been claimed already.");
    if (pointsOf(call, activity) < pgNum) return refused("Not enough points yet.");
    claims.push_back(pgNum);
    for (const Json& reward : tier.value("rewardList", Json::array())) {
        const int gid = reward.value("gid", 0), num = reward.value("num", 0);
        GoldId::isCountedReward(gid) ? addSpecialGoods(account, gid, num) : oweGoods(account, gid, num);
    }
    return Json{{"status", 1},
                {"message",
                 {{"saveinfo", ledgerOf(call)},
                  {"rewardList", tier.value("rewardList", Json::array())},
                  {"pgNumList", tiersOf(activity, claims)}}}};
}

}  // namespace

void addActivityCentre(Routes& routes) {
    // The draws' refusals have no words: the log names the record.
    const auto failed = [](const std::string&) { return codeOnly(kFailed); };
    routes.add(RouteKind::GamesOwn, "/getUserDrawInfo_new", readsRecords(drawInfo, failed));
    routes.add(RouteKind::OwedGrant, "/userdraw", readsRecords([](Call& call) { return drawTimes(call, 1); }, failed));
    routes.add(RouteKind::OwedGrant, "/userDrawTen",
               readsRecords([](Call& call) { return drawTimes(call, kDrawsOfTen); }, failed));
    routes.add(RouteKind::Players, "/getdrawtick", readsRecords(claimFreeTicket, failed));
    routes.add(RouteKind::Players, "/getuserdrawlog", readsRecords(drawLog, failed));
    routes.add(RouteKind::OwedGrant, "/exchangeitem", readsRecords(exchange, failed));
    routes.addSigned(RouteKind::Players, "/getuserkqshequactivitylist", readsRecords(communityList, refused));
    routes.addSigned(RouteKind::OwedGrant, "/updateUserPGNumReward", readsRecords(claimTier, refused));
}

}  // namespace service
