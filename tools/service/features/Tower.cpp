#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "data/codes/GoldId.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kGoldCurrency = GoldId::kGold;
constexpr int kNotEnoughCurrency = -2;
constexpr int kRankRows = 50;
/// Kinds of ranking: the highest floor reached, and the floors cleared first.
constexpr int kHighestFloor = 1, kFirstClears = 3;
/// What every account has in use until it picks another: see features/Appearance.cpp.
constexpr int kFirstAvatar = GoldId::dealt(GoldId::kAvatars).first, kFirstFrame = GoldId::dealt(GoldId::kFrames).first;

/// The numbers of a list field such as "100000,50".
std::vector<int64_t> numbersOf(const Json& row, const char* key) {
    std::vector<int64_t> numbers;
    const std::string text = row.value(key, std::string());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_not_of("-0123456789", start);
        if (end == start)
            ++end;
        else
            numbers.push_back(std::stoll(text.substr(start, end - start)));
        start = end == std::string::npos ? text.size() : end;
    }
    return numbers;
}

Json towerRow(const Call& call, int64_t towerId) {
    const Json row = findRow(table(call, "dic_tower"), "tower_id", towerId);
    if (row.is_null()) throw Refusal(kBadRequest, "no such tower");
    return row;
}

bool isOpen(const Call& call, const Json& tower) {
    const int64_t start = chinaTimeSeconds(tower.value("start_time", std::string()));
    const int64_t end = chinaTimeSeconds(tower.value("end_time", std::string()));
    return start <= call.now() && (end == 0 || call.now() <= end);
}

/// The tower's floors in ascending war id.
std::vector<Json> floorsOf(const Call& call, int64_t towerId) {
    std::vector<Json> floors;
    for (const Json& row : table(call, "dic_tower_war"))
        if (row.value("tower_id", 0) == towerId) floors.push_back(row);
    std::ranges::sort(floors, {}, [](const Json& floor) { return floor.value("war_id", 0); });
    return floors;
}

Json findFloor(const Call& call, int64_t towerId, int64_t warId) {
    for (Json& floor : floorsOf(call, towerId))
        if (floor.value("war_id", 0) == warId) return floor;
    throw Refusal(kBadRequest, "no such floor");
}

/// Cleared floors by war id, each with the generals who cleared it.
RecordEntry clearsOf(Account account, int64_t towerId) {
    RecordEntry clears = recordToChange(account, kTowerClears)[std::to_string(towerId)];
    if (!clears->is_object()) clears = Json::object();
    return clears;
}

bool prerequisitesMet(const Json& floor, const Json& clears) {
    for (const int64_t needed : numbersOf(floor, "open"))
        if (needed > 0 && !clears.contains(std::to_string(needed))) return false;
    return true;
}

/// Takes the price of a "goods,amount" field; false when the player has too little. An empty field costs nothing.
bool charge(Account account, const Json& row, const char* key) {
    const std::vector<int64_t> price = numbersOf(row, key);
    if (price.size() < 2 || price[1] <= 0) return true;
    const int goods = static_cast<int>(price[0]);
    const int64_t held = goods == kGoldCurrency ? goldOf(account) : specialGoodsOf(account, goods);
    if (held < price[1]) return false;
    if (goods == kGoldCurrency)
        addGold(account, -price[1]);
    else
        addSpecialGoods(account, goods, -price[1]);
    return true;
}

Json tower(Json members) {
    return Json{{"status", 1}, {"message", {{"tower", std::move(members)}}}};
}

Reply openTowers(Call& call) {
    call.checkSignedCode();
    call.account();
    Json ids = Json::array();
    for (const Json& row : table(call, "dic_tower"))
        if (isOpen(call, row)) ids.push_back(row.value("tower_id", 0));
    return tower({{"towerIDs", ids}});
}

/// The effects of a looping tower's period: those of the effect table that name one of its floors.
Json effectsOf(const Call& call, const Json& towerData, const std::vector<Json>& floors) {
    Json ids = Json::array();
    if (towerData.value("layer_loop", 0) <= 0) return ids;
    for (const Json& effect : table(call, "tower_random_seid"))
        for (const Json& floor : floors)
            if (effect.value("war_id", -1) == floor.value("war_id", 0)) ids.push_back(effect.value("id", 0));
    return ids;
}

/// Who cleared each floor of the tower first, by floor.
const Json& firstClearsOf(const Call& call, int64_t towerId) {
    static const Json none = Json::object();
    const Json& firsts = call.store.peekEntry("towerFirstClears", std::to_string(towerId));
    return firsts.is_object() ? firsts : none;
}

Reply towerInfo(Call& call) {
    const int64_t towerId = call.number("towerID");
    call.checkSignedCode(fmt::format("&towerID={}", towerId));
    const Json towerData = towerRow(call, towerId);
    Account account = call.account();

    Json warInfo = Json::object();
    for (const auto& [war, heroes] : clearsOf(account, towerId)->items())
        warInfo[war] = {{"warID", std::stoll(war)}, {"heros", heroes}};
    Json firsts = Json::object();
    for (const auto& [war, holder] : firstClearsOf(call, towerId).items()) {
        Json entry = holder;
        entry.erase("token");
        entry["warID"] = std::stoll(war);
        firsts[war] = entry;
    }
    const int64_t start = chinaTimeSeconds(towerData.value("start_time", std::string()));
    const int64_t end = chinaTimeSeconds(towerData.value("end_time", std::string()));
    return tower({{"warInfo", warInfo},
                  {"seidIDs", effectsOf(call, towerData, floorsOf(call, towerId))},
                  {"warFirstList", firsts},
                  {"startDate", start * 1000},
                  {"endDate", end * 1000},
                  {"countdown", std::max<int64_t>(end - call.now(), 0) * 1000}});
}

/// A floor cleared without a fight: the price of the tower's "sweep_money", and the floor's pass rewards, in pieces of
/// each goods. Gold and special goods are counted here; the mall's goods are owed until the game's receipts fetch
/// them, so that a sweep whose answer never reaches the game loses none. A floor is swept once until the tower is
/// reset.
Reply sweep(Call& call) {
    const int64_t towerId = call.number("towerID"), warId = call.number("warID");
    call.checkSignedCode(fmt::format("&towerID={}&warID={}", towerId, warId));
    const Json towerData = towerRow(call, towerId);
    const Json floor = findFloor(call, towerId, warId);
    Account account = call.account();
    RecordEntry clears = clearsOf(account, towerId);
    if (towerData.value("sweep", 0) == 0 || !isOpen(call, towerData))
        throw Refusal(kForbidden, "this tower cannot be swept");
    if (clears->contains(std::to_string(warId)) || !prerequisitesMet(floor, clears))
        throw Refusal(kForbidden, "this floor cannot be swept now");
    if (!charge(account, towerData, "sweep_money")) return Json{{"status", kNotEnoughCurrency}};

    clears[std::to_string(warId)] = Json::array();
    Json goods = Json::array();
    const std::vector<int64_t> ids = numbersOf(floor, "pass_rewards");
    const std::vector<int64_t> counts = numbersOf(floor, "pass_rewards_num");
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
        if (ids[i] == kGoldCurrency)
            addGold(account, counts[i]);
        else if (GoldId::isCountedReward(static_cast<int>(ids[i])))
            addSpecialGoods(account, static_cast<int>(ids[i]), counts[i]);
        else if (ids[i] > 0 && counts[i] > 0)
            owePieces(account, static_cast<int>(ids[i]), counts[i]);
        goods.push_back({{"gid", ids[i]}, {"num", counts[i]}});
    }
    return tower({{"goods", goods}});
}

/// Clears the tower's progress for the price of its "reset_money".
Reply reset(Call& call) {
    const int64_t towerId = call.number("towerID");
    call.checkSignedCode(fmt::format("&towerID={}", towerId));
    const Json towerData = towerRow(call, towerId);
    Account account = call.account();
    if (!charge(account, towerData, "reset_money")) return Json{{"status", kNotEnoughCurrency}};
    clearsOf(account, towerId) = Json::object();
    return tower(Json::object());
}

/// The board of a tower's highest floors.
std::string highestFloorBoard(const std::string& towerId) {
    return "tower/" + towerId;
}

struct Standing {
    std::string token;
    int64_t value;
};

std::vector<Standing> standings(Call& call, int64_t towerId, int64_t kind) {
    std::vector<Standing> rows;
    const std::string key = std::to_string(towerId);
    if (kind == kHighestFloor) {
        for (const AccountIndex::Place& place : call.store.index().top(highestFloorBoard(key), kRankRows))
            rows.push_back({place.token, place.standing.score});
    } else if (kind == kFirstClears) {
        std::map<std::string, int64_t> counts;
        for (const auto& [war, holder] : firstClearsOf(call, towerId).items())
            ++counts[holder.value("token", std::string())];
        for (const auto& [token, count] : counts) rows.push_back({token, count});
    }
    std::ranges::stable_sort(rows, std::greater{}, &Standing::value);
    if (rows.size() > kRankRows) rows.resize(kRankRows);
    return rows;
}

/// Only the caller's own row carries a token, so that no client learns another player's.
Reply towerRank(Call& call) {
    call.checkSignedCode();
    const std::string caller = call.token();
    const Account& account = call.account();
    Json list = Json::object();
    int index = 0;
    const Json levels = table(call, "vip_levels");
    for (const Standing& row : standings(call, call.number("towerID"), call.number("rankID"))) {
        const OtherAccount holder = call.peekAccount(row.token).value_or(OtherAccount::none());
        ++index;
        list[std::to_string(index)] = {{"index", index},
                                       {"nickName", shownText(holder, "name", "Visitor")},
                                       {"num", row.value},
                                       {"avatar_id", shownNumber(holder, "avatar_id", kFirstAvatar)},
                                       {"avatar_frame_id", shownNumber(holder, "avatar_frame_id", kFirstFrame)},
                                       {"userSVipLevel", vipLevelIn(levels, holder)},
                                       {"token", row.token == caller ? caller : ""}};
    }
    Json mine = {{"nickName", textRecordOf(account, kName, "Visitor")},
                 {"avatar_id", numberRecordOf(account, kAvatarId, kFirstAvatar)},
                 {"avatar_frame_id", numberRecordOf(account, kAvatarFrameId, kFirstFrame)}};
    return tower({{"myInfo", mine}, {"rankList", list}});
}

}  // namespace

bool recordTowerClear(Call& call, int64_t towerId, int64_t warId, const std::vector<int64_t>& heroes) {
    findFloor(call, towerId, warId);
    Account account = call.account();
    RecordEntry clears = clearsOf(account, towerId);
    const bool anew = !clears->contains(std::to_string(warId));
    clears[std::to_string(warId)] = heroes;
    Json& first = call.store.entry("towerFirstClears", std::to_string(towerId))[std::to_string(warId)];
    if (!first.is_null()) return anew;
    first = {{"token", call.token()},
             {"nickName", textRecordOf(account, kName, "Visitor")},
             {"avatar_id", numberRecordOf(account, kAvatarId, kFirstAvatar)},
             {"avatar_frame_id", numberRecordOf(account, kAvatarFrameId, kFirstFrame)},
             {"userSVipLevel", vipLevelOf(call, account)}};
    return anew;
}

/// Ranks each account by the number of the highest floor of each tower that it cleared, as the floors of the
/// variant's table count them.
std::function<void(const Json&, AccountIndex::Standings&)> towerStandings(const Config& config) {
    std::map<std::string, std::map<std::string, int64_t>> numbers;  // tower to war id to floor
    std::map<int64_t, std::vector<int64_t>> floors;
    // Read as the service starts, so that a row that is no floor is passed over rather than stop it.
    for (const Json& row : tableIn(config, "dic_tower_war"))
        if (row.is_object() && row.contains("tower_id") && row["tower_id"].is_number_integer() &&
            row.contains("war_id") && row["war_id"].is_number_integer())
            floors[row["tower_id"].get<int64_t>()].push_back(row["war_id"].get<int64_t>());
    for (auto& [tower, wars] : floors) {
        std::ranges::sort(wars);
        for (size_t at = 0; at < wars.size(); ++at)
            numbers[std::to_string(tower)][std::to_string(wars[at])] = static_cast<int64_t>(at) + 1;
    }
    return [numbers](const Json& account, AccountIndex::Standings& into) {
        for (const auto& [tower, clears] : shownRecord(account, kTowerClears).items()) {
            const auto floorsOfTower = numbers.find(tower);
            if (!clears.is_object() || floorsOfTower == numbers.end()) continue;
            int64_t highest = 0;
            for (const auto& [war, heroes] : clears.items())
                if (const auto floor = floorsOfTower->second.find(war); floor != floorsOfTower->second.end())
                    highest = std::max(highest, floor->second);
            into[highestFloorBoard(tower)] = {highest, 0};
        }
    };
}

void addTower(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getTower", openTowers);
    routes.addSigned(RouteKind::GamesOwn, "/getTowerInfo", towerInfo);
    routes.addSigned(RouteKind::OwedGrant, "/setTowerWarSweep", sweep);
    routes.addSigned(RouteKind::Players, "/resetTower", reset);
    routes.addSigned(RouteKind::Players, "/getTowerRank", towerRank);
}

}  // namespace service
