#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "data/codes/GoldId.h"
#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kNoBoss = -2;
constexpr int kRankRows = 50;
constexpr int kFirstAvatar = GoldId::dealt(GoldId::kAvatars).first, kFirstFrame = GoldId::dealt(GoldId::kFrames).first;
/// What goods without a limit allow, as the game counts them.
constexpr int64_t kMostExchanged = 9999;

int64_t numberOf(const Json& row, const char* key) {
    const Json& value = row.value(key, Json());
    if (value.is_number()) return value.get<int64_t>();
    if (value.is_string()) return std::strtoll(value.get<std::string>().c_str(), nullptr, 10);
    return 0;
}

/// The China-time day of a moment, which the daily challenges count by.
std::string dayOf(int64_t seconds) {
    return std::to_string(chinaDayOf(seconds));
}

/// The boss whose season runs now: the first such row of the boss table; null when there is none.
Json runningBoss(const Call& call) {
    for (const Json& row : table(call, "dic_worldboss_info")) {
        const int64_t start = chinaTimeSeconds(row.value("start_time", std::string()));
        const int64_t end = chinaTimeSeconds(row.value("end_time", std::string()));
        if (start <= call.now() && call.now() <= end) return row;
    }
    return {};
}

/// What every player has taken off the boss so far: its HP is one for all.
int64_t remainingHp(Call& call, const Json& boss) {
    // Read, not made: an empty entry would stand in the older boss list's way.
    const Json& pool = call.store.peekEntry("worldBoss", std::to_string(boss.value("boss_id", 0)));
    const int64_t taken = pool.is_object() ? pool.value("hurt", int64_t{0}) : 0;
    return std::max<int64_t>(numberOf(boss, "boss_hp") - taken, 0);
}

int fightsToday(const Account& account, int64_t bossId, const std::string& day) {
    return recordOf(account, kWorldBossFights).value(std::to_string(bossId), Json::object()).value(day, 0);
}

/// The boss's exchange shop, whose currency the account holds as special goods.
constexpr int kBossShop = 3;

/// The account's count of the boss shop's currency, as its read and every answer of the shop name it
/// ("currencyHeld": "gid" and "num"), so that the game shows what the service holds where an exchange's answer was
/// lost after the service made it. None where the shop sells for gold or is not in the table.
Json currencyHeld(const Account& account, const Json& shop) {
    const int currency = shop.is_object() ? shop.value("gold_id", 0) : 0;
    if (!GoldId::isCountedReward(currency)) return Json();
    return {{"gid", currency}, {"num", specialGoodsOf(account, currency)}};
}

int64_t damageOf(const Account& account, int64_t bossId) {
    return recordOf(account, kWorldBossDamage).value(std::to_string(bossId), int64_t{0});
}

Reply bossInfo(Call& call) {
    call.checkSignedCode();
    const Account& account = call.account();
    const Json boss = runningBoss(call);
    if (boss.is_null()) return Json{{"status", kNoBoss}};
    const int64_t id = boss.value("boss_id", 0);
    const int64_t start = chinaTimeSeconds(boss.value("start_time", std::string()));
    const int64_t end = chinaTimeSeconds(boss.value("end_time", std::string()));
    const int64_t left = remainingHp(call, boss);
    Json killReward = Json::array();
    const std::string goods = boss.value("kill_reward", std::string());
    for (size_t at = 0; at < goods.size();) {
        size_t comma = goods.find(',', at), next = goods.find(';', at);
        if (comma == std::string::npos) break;
        if (next == std::string::npos) next = goods.size();
        killReward.push_back({{"gid", std::stoll(goods.substr(at, comma - at))},
                              {"num", std::stoll(goods.substr(comma + 1, next - comma - 1))}});
        at = next + 1;
    }
    const int fights = fightsToday(account, id, dayOf(call.now()));
    Json worldboss = {{"bossID", id},
                      {"bossType", boss.value("boss_type", 1)},
                      {"startTime", start * 1000},
                      {"endTime", end * 1000},
                      {"countdown", std::max<int64_t>(end - call.now(), 0) * 1000},
                      {"iskill", left == 0},
                      {"lbID", boss.value("lb_id", 0)},
                      {"bossHP", std::to_string(numberOf(boss, "boss_hp"))},
                      {"bossRemainHP", std::to_string(left)},
                      {"difficulty", numberRecordOf(account, kWorldBossDifficulty, boss.value("difficulty", 1))},
                      {"userWarCount", std::max(boss.value("war_count", 0) - fights, 0)},
                      {"enterHid", boss.value("enter_hid", std::string())},
                      {"weekReward", damageOf(account, id)},
                      {"bossKillReward", killReward}};
    if (const Json held = currencyHeld(account, findRow(table(call, GoldId::kShopsTable), "shop_id", kBossShop));
        !held.is_null())
        worldboss["currencyHeld"] = held;
    return Json{{"status", 1}, {"message", {{"worldboss", worldboss}}}};
}

/// `vipLevel` is the badge of an account's level, or a sample rival's own.
template <class Held>
Json rankRow(const Held& holder, int vipLevel, int64_t place, int64_t damage, int64_t passedAt) {
    return {{"rankNum", place},
            {"sumNum", std::to_string(damage)},
            {"isRanking", true},
            {"nickName", shownText(holder, "name", "Visitor")},
            // The nth avatar and frame have picture n.
            {"avatarImgID", shownNumber(holder, "avatar_id", kFirstAvatar) - kFirstAvatar + 1},
            {"avatarFrameImgID", shownNumber(holder, "avatar_frame_id", kFirstFrame) - kFirstFrame + 1},
            {"userSVipLevel", vipLevel},
            {"difficulty", shownNumber(holder, "worldBossDifficulty", 1)},
            {"assthroughTime", passedAt}};
}

/// When the account last hit the boss; 0 before its first blow. The standings read every account by it, so one that a
/// hand left in another shape reads as none.
template <class Held>
int64_t lastHitOf(const Held& account, int64_t bossId) {
    return shownRecord(account, kWorldBossLastHit).value(std::to_string(bossId), int64_t{0});
}

struct BoardPlace {
    std::string token;                    ///< empty for one of the boss's sample rivals
    std::optional<OtherAccount> account;  ///< the account's own record, or none for a rival
    Json looks = Json::object();          ///< a rival's name, badge and difficulty
    int64_t damage = 0;
    int64_t passedAt = 0;
};

/// Where the store keeps the damage of a boss's accounts.
std::string damageBoard(const std::string& bossId) {
    return "bossDamage/" + bossId;
}

/// The boss's sample rivals, each with its damage and the time of its last blow: a rival's time counts in hours from
/// the start of the boss's season, so that it moves with the season's dates.
struct Rivals {
    std::vector<Json> looks;  ///< each one's name, badge and difficulty
    std::vector<AccountIndex::Standing> standings;
};

Rivals rivalsOf(const Json& boss) {
    const int64_t start = chinaTimeSeconds(boss.value("start_time", std::string()));
    Rivals rivals;
    for (const Json& rival : boss.value("rivals", Json::array())) {
        rivals.looks.push_back({{"name", rival.value("nickName", "")},
                                {"svipLevel", rival.value("svipLevel", 0)},
                                {"worldBossDifficulty", rival.value("difficulty", 1)}});
        rivals.standings.push_back({numberOf(rival, "sumNum"), start + numberOf(rival, "hoursIn") * 3600});
    }
    return rivals;
}

/// The board's first places, of the boss's sample rivals and the accounts that have hurt it, most damage first; a
/// tie goes to who struck first.
std::vector<BoardPlace> boardOf(Call& call, const Json& boss, const Rivals& rivals) {
    std::vector<BoardPlace> board;
    const std::string bossId = std::to_string(boss.value("boss_id", 0));
    for (const AccountIndex::Place& place : call.store.index().top(damageBoard(bossId), kRankRows, rivals.standings)) {
        if (place.token.empty()) {
            board.push_back({"", std::nullopt, rivals.looks[place.rival], place.standing.score, place.standing.at});
        } else if (const std::optional<OtherAccount> holder = call.peekAccount(place.token)) {
            board.push_back({place.token, holder, Json::object(), place.standing.score, place.standing.at});
        }
    }
    return board;
}

/// The damage board of a boss. Success is status 0 on this service.
Reply bossRanking(Call& call) {
    call.checkSignedCode();
    const std::string caller = call.token();
    const Account& account = call.account();
    const int64_t bossId = call.number("bossID");
    const Json boss = findRow(table(call, "dic_worldboss_info"), "boss_id", bossId);
    if (boss.is_null()) return Json{{"status", kNoBoss}};

    const Rivals rivals = rivalsOf(boss);
    const std::vector<BoardPlace> board = boardOf(call, boss, rivals);
    const Json levels = table(call, "vip_levels");
    const auto badge = [&](const BoardPlace& place) {
        return place.account ? vipLevelIn(levels, *place.account) : place.looks.value("svipLevel", 0);
    };
    // The caller's own row shows his looks as another player's do, read from the store's row.
    const OtherAccount shown = account;
    Json list = Json::array(), mine = rankRow(shown, vipLevelIn(levels, shown), 0, damageOf(account, bossId), 0),
         other = Json::object();
    mine["isRanking"] = false;
    for (size_t at = 0; at < board.size(); ++at) {
        const BoardPlace& place = board[at];
        const int64_t rank = static_cast<int64_t>(at) + 1;
        list.push_back(place.account ? rankRow(*place.account, badge(place), rank, place.damage, place.passedAt)
                                     : rankRow(place.looks, badge(place), rank, place.damage, place.passedAt));
    }
    const std::string onBoard = damageBoard(std::to_string(bossId));
    if (const size_t rank = call.store.index().placeOf(onBoard, caller, rivals.standings); rank > 0) {
        const AccountIndex::Standing standing =
            call.store.index().standingOf(onBoard, caller).value_or(AccountIndex::Standing{});
        mine = rankRow(shown, vipLevelIn(levels, shown), static_cast<int64_t>(rank), standing.score, standing.at);
        // The one just ahead, whom the player chases.
        if (const auto ahead = call.store.index().justAhead(onBoard, caller, rivals.standings))
            other = {{"rankNum", static_cast<int64_t>(rank) - 1}, {"sumNum", std::to_string(ahead->standing.score)}};
    }
    Json rewards = Json::array();
    for (const Json& row : table(call, "dic_worldboss_rank_reward"))
        if (row.value("boss_id", 0) == bossId) rewards.push_back(row);
    return Json{
        {"status", 0},
        {"message", {{"userRank", mine}, {"userOther", other}, {"userlbList", list}, {"lbRewardList", rewards}}}};
}

/// The currency of the shops that sell for gold.
constexpr int kGold = GoldId::kSpecialItems.first;

/// Where a limit counted from `since` starts again, as the game reckons it: a day, a week, or the month of China
/// time that `since` falls in, and its eight hours.
int64_t cycleEnd(int64_t since, int refresh) {
    if (refresh == 1) return since + kSecondsPerDay;
    if (refresh == 2) return since + 7 * kSecondsPerDay;
    if (refresh != 3) return since;
    const std::tm parts = chinaCalendar(since);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = parts.tm_year + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return since + kChinaOffset + (kDays[parts.tm_mon] + (parts.tm_mon == 1 && leap)) * kSecondsPerDay;
}

/// Exchanges within the goods' present cycle; a lapsed cycle counts as none.
int exchangesInCycle(const Json& record, int refresh, int64_t now) {
    if (!record.is_object()) return 0;
    if (refresh > 0 && now >= cycleEnd(record.value("reftime", int64_t{0}) / 1000, refresh)) return 0;
    return record.value("extimes", 0);
}

/// An exchange in the shop: the price, the currency and the limits are the shop's own rows, and a shop priced in gold
/// takes gold.
Json exchangeIn(Call& call, Account account, const Json& shop) {
    const Json goods =
        findRow(table(call, shop.value("json_name", std::string())), "object_id", call.number("objectid"));
    if (goods.is_null() || goods.value("gold_id", 0) != call.number("itemid"))
        return declined("These goods are not for sale.");
    const int64_t count = call.number("itemNum");
    const int goldId = goods.value("gold_id", 0), buyTimes = goods.value("buy_times", 0);
    const int refresh = goods.value("refresh", 0), rebuy = goods.value("rebuy", 1);
    const std::string objectId = std::to_string(goods.value("object_id", 0));
    RecordEntry record = recordToChange(account, kShopExchange)[objectId];
    const int64_t left = buyTimes >= 1 ? buyTimes - exchangesInCycle(record, refresh, call.now())
                         : rebuy == 1  ? kMostExchanged
                         : rebuy == 0  ? (purchasesOf(account, goldId) == 0 ? 1 : 0)
                                       : -static_cast<int64_t>(rebuy) - purchasesOf(account, goldId);
    if (count < 1 || count > left) return declined("No more of these can be exchanged.");
    const int currency = shop.value("gold_id", 0);
    const int64_t cost = costOf(count, goods.value("price", int64_t{0}));
    if (currency == kGold) {
        if (goldOf(account) < cost) return declined("You have too little gold.");
        addGold(account, -cost);
    } else {
        if (specialGoodsOf(account, currency) < cost) return declined("You hold too few seals.");
        addSpecialGoods(account, currency, -cost);
    }
    addPurchase(account, goldId, static_cast<int>(count));
    if (currency == kGold) noteMallPurchase(account, goldId, count);
    if (buyTimes >= 1) {
        const int before = exchangesInCycle(record, refresh, call.now());
        if (before == 0) record["reftime"] = call.now() * 1000;
        record["objectid"] = goods.value("object_id", 0);
        record["gold_id"] = goldId;
        record["extimes"] = before + count;
    }
    Json cycles = Json::object();
    for (const auto& [id, kept] : recordOf(account, kShopExchange).items())
        if (kept.contains("extimes")) cycles[id] = kept;
    return accepted({{"info", ledgerOf(call)}, {"time", call.now() * 1000}, {"shopExchange", cycles}});
}

/// The mall's shops, the world boss's exchange shop among them. The form carries no digest, so only a known token
/// buys. Each answer of a shop priced in special goods, a refusal too, names what the account holds of them after it.
Reply exchange(Call& call) {
    Account account = call.account();
    const Json shop = findRow(table(call, GoldId::kShopsTable), "shop_id", call.number("shopid"));
    if (shop.is_null()) return declined("There is no such shop.");
    Json answer = exchangeIn(call, account, shop);
    if (Json held = currencyHeld(account, shop); !held.is_null()) answer["currencyHeld"] = std::move(held);
    return answer;
}

}  // namespace

bool bossIsOn(const Call& call, int64_t bossId) {
    const Json boss = findRow(table(call, "dic_worldboss_info"), "boss_id", bossId);
    if (boss.is_null()) return false;
    const int64_t start = chinaTimeSeconds(boss.value("start_time", std::string()));
    const int64_t end = chinaTimeSeconds(boss.value("end_time", std::string()));
    return start <= call.now() && call.now() <= end;
}

int64_t takeBossFight(Call& call) {
    Account account = call.account();
    const int64_t bossId = recordOf(account, kBossFight).value("bossID", int64_t{0});
    dropRecord(account, kBossFight);
    return bossId;
}

int64_t bestBossHurt(const Account& account, int64_t bossId) {
    return recordOf(account, kWorldBossBest).value(std::to_string(bossId), int64_t{0});
}

void recordBossHurt(Call& call, int64_t bossId, int64_t hurt) {
    Account account = call.account();
    const std::string boss = std::to_string(bossId);
    recordToChange(account, kWorldBossDamage)[boss] = damageOf(account, bossId) + std::max<int64_t>(hurt, 0);
    if (hurt > 0) recordToChange(account, kWorldBossLastHit)[boss] = call.now();
    if (hurt > bestBossHurt(account, bossId)) recordToChange(account, kWorldBossBest)[boss] = hurt;
    const int fights = fightsToday(account, bossId, dayOf(call.now())) + 1;
    recordToChange(account, kWorldBossFights)[boss][dayOf(call.now())] = fights;
    Json& pool = call.store.entry("worldBoss", boss);
    const int64_t taken = pool.is_object() ? pool.value("hurt", int64_t{0}) : 0;
    pool["hurt"] = taken + std::max<int64_t>(hurt, 0);
}

void addWorldBossStandings(const Json& account, AccountIndex::Standings& into) {
    for (const auto& [boss, damage] : shownRecord(account, kWorldBossDamage).items())
        if (damage.is_number_integer())
            into[damageBoard(boss)] = {damage.get<int64_t>(), lastHitOf(account, std::atoll(boss.c_str()))};
}

void addWorldBoss(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getMwWorldBoss", bossInfo);
    routes.addSigned(RouteKind::GamesOwn, "/ranksys/getMwWorldBossLb", bossRanking);
    routes.addSigned(RouteKind::GamesOwn, "/getMwWorldBossLb", bossRanking);
    routes.add(RouteKind::Players, "/buyCurrencyShop", readsRecords(exchange, declined));
}

}  // namespace service
