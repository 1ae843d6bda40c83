// The older world boss: the running bosses of the boss table in the older list's form, a boss's HP and the
// challenges left today, the sweep, which fights the account's best fight again for a challenge and gives the boss's
// reward, and the purchase of a challenge. The HP is the one that every player shares with the newer screen, and the
// challenges are counted with its own.

#include <fmt/format.h>

#include <algorithm>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {

// Of the newer world boss, whose damage board the older boss's fights and sweeps count on.
void recordBossHurt(Call& call, int64_t bossId, int64_t hurt);
int64_t bestBossHurt(const Account& account, int64_t bossId);
int64_t takeBossFight(Call& call);

namespace {

constexpr int kRunning = 1, kRefused = -1;
// The older screen hears of a bought challenge only with this status.
constexpr int kBought = 0;

int64_t numberOf(const Json& row, const char* key) {
    const Json& value = row.value(key, Json());
    if (value.is_number()) return value.get<int64_t>();
    if (value.is_string()) return std::strtoll(value.get<std::string>().c_str(), nullptr, 10);
    return 0;
}

/// The table parts the lines of a text with "&"; the older screen shows them as lines.
std::string lines(std::string text) {
    std::replace(text.begin(), text.end(), '&', '\n');
    return text;
}

std::string today(const Call& call) {
    return std::to_string(chinaDayOf(call.now()));
}

bool running(const Call& call, const Json& boss) {
    const int64_t start = chinaTimeSeconds(boss.value("start_time", std::string()));
    const int64_t end = chinaTimeSeconds(boss.value("end_time", std::string()));
    return start <= call.now() && call.now() <= end;
}

int64_t remainingHp(const Call& call, const Json& boss) {
    const Json& pool = call.store.peekEntry("worldBoss", std::to_string(boss.value("boss_id", 0)));
    // An older service left an empty entry for a boss that nobody had fought yet.
    const int64_t taken = pool.is_object() ? pool.value("hurt", int64_t{0}) : 0;
    return std::max<int64_t>(numberOf(boss, "boss_hp") - taken, 0);
}

int fightsToday(const Call& call, const Account& account, int bossId) {
    const Json& fights = recordOf(account, kWorldBossFights);
    return fights.value(std::to_string(bossId), Json::object()).value(today(call), 0);
}

int leftToday(const Call& call, const Account& account, const Json& boss) {
    return std::max(boss.value("war_count", 0) - fightsToday(call, account, boss.value("boss_id", 0)), 0);
}

/// The signed fields of the sweep and the refresh.
Account checkedCaller(const Call& call) {
    call.checkCode(fmt::format("gameToken={}&gamePackage={}&platform={}", call.field("gameToken"),
                               call.field("gamePackage"), call.field("platform")),
                   Call::Salt::Kq);
    return call.account();
}

Json bossOf(const Call& call) {
    const Json boss = findRow(table(call, "dic_worldboss_info"), "boss_id", call.number("bossID"));
    return boss.is_object() && running(call, boss) ? boss : Json();
}

Reply list(Call& call) {
    Account account = checkedPlayer(call);
    Json bosses = Json::array();
    for (const Json& boss : table(call, "dic_worldboss_info")) {
        if (!running(call, boss)) continue;
        const std::string reward = boss.value("kill_reward", std::string());
        bosses.push_back({{"id", boss.value("boss_id", 0)},
                          {"name", boss.value("name", fmt::format("Boss {}", boss.value("boss_id", 0)))},
                          {"info", lines(boss.value("info", std::string()))},
                          {"war_lv", std::to_string(boss.value("difficulty", 1))},
                          {"userTodayLeftNum", leftToday(call, account, boss)},
                          {"end_time", chinaTimeSeconds(boss.value("end_time", std::string()))},
                          {"boss_cur_hp", remainingHp(call, boss)},
                          {"boss_max_num", numberOf(boss, "boss_hp")},
                          {"lbNum", boss.value("lb_id", 0)},
                          {"Mopup", true},
                          {"face", std::to_string(boss.value("face_img", 0))},
                          {"war_reward", reward.substr(0, reward.find(','))},
                          {"gkid", boss.value("gk_id", 0)},
                          {"enter_hid", boss.value("enter_hid", std::string())},
                          {"icon", std::to_string(boss.value("name_img", 0))}});
    }
    return accepted({{"status", kRunning}, {"list", bosses}});
}

Reply hitPoints(Call& call) {
    Account account = checkedCaller(call);
    const Json boss = bossOf(call);
    if (boss.is_null()) return Json{{"status", kRefused}, {"message", "There is no such boss now."}};
    return Json{
        {"status", kRunning},
        {"message", {{"boss_cur_hp", remainingHp(call, boss)}, {"userTodayLeftNum", leftToday(call, account, boss)}}}};
}

/// A sweep fights the account's best fight against the boss again: it takes one of today's challenges, the damage of
/// that fight off the boss, never more than he has left, and gives the boss's reward, "goods,count" of its table:
/// special goods counted here, and units of the mall's goods, gold among them, owed until the game's receipts fetch
/// them, so that a sweep whose answer never reaches the game loses none. An account that has not hurt the boss yet has
/// nothing to sweep.
Reply sweep(Call& call) {
    Account account = checkedCaller(call);
    const Json boss = bossOf(call);
    if (boss.is_null()) return Json{{"status", kRefused}, {"message", "There is no such boss now."}};
    if (leftToday(call, account, boss) < 1)
        return Json{{"status", kRefused}, {"message", "You have no challenges left today."}};
    const int bossId = boss.value("boss_id", 0);
    const int64_t best = bestBossHurt(account, bossId);
    if (best < 1) return Json{{"status", kRefused}, {"message", "Nothing to sweep yet: challenge the boss first."}};
    recordBossHurt(call, bossId, std::min(best, remainingHp(call, boss)));
    const std::string reward = boss.value("kill_reward", std::string());
    const size_t comma = reward.find(',');
    Json rewards = Json::array();
    if (comma != std::string::npos) {
        const int goldId = std::atoi(reward.substr(0, comma).c_str()),
                  count = std::atoi(reward.substr(comma + 1).c_str());
        rewards.push_back({{"itemID", goldId}, {"itemNum", count}});
        if (GoldId::isCountedReward(goldId))
            addSpecialGoods(account, goldId, count);
        else if (goldId > 0 && count > 0)
            oweGoods(account, goldId, count);
    }
    return Json{{"status", kRunning}, {"rewardList", rewards}};
}

/// A challenge costs the gold of the running boss's row, and comes off today's fights, which the newer screen counts
/// too. The request names no boss: the first running one that sells challenges is meant.
Reply buyChallenge(Call& call) {
    Account account = call.account();
    const Json bosses = table(call, "dic_worldboss_info");
    const auto sold = std::find_if(bosses.begin(), bosses.end(), [&](const Json& boss) {
        return running(call, boss) && boss.value("buy_price", 0) > 0;
    });
    if (sold == bosses.end()) return Json{{"status", kRefused}, {"message", "Challenges are not sold."}};
    const int64_t price = sold->value("buy_price", int64_t{0});
    if (goldOf(account) < price) return Json{{"status", kRefused}, {"message", "You have too little gold."}};
    addGold(account, -price);
    RecordEntry fights =
        recordToChange(account, kWorldBossFights)[std::to_string(sold->value("boss_id", 0))][today(call)];
    fights = (fights->is_number() ? fights->get<int>() : 0) - 1;
    touchLedger(account);
    return Json{{"status", kBought}, {"userTodayLeftNum", leftToday(call, account, *sold)}};
}

}  // namespace

/// The game has only the damage that it counted itself, so the service takes it for a fight that the account began
/// against a running boss with a challenge left, once, and never for more HP than the boss has left.
std::string countOlderBossFight(Call& call) {
    Account account = call.account();
    const Json boss = bossOf(call);
    if (boss.is_null()) return "There is no such boss now.";
    const int bossId = boss.value("boss_id", 0);
    if (recordOf(account, kBossFight).value("bossID", int64_t{0}) != bossId)
        return "No fight against this boss was begun.";
    const int64_t hurt = call.number("bossHPHurt");
    if (hurt < 0) return "The damage is not a number of hit points.";
    if (leftToday(call, account, boss) < 1) return "You have no challenges left today.";
    takeBossFight(call);
    recordBossHurt(call, bossId, std::min(hurt, remainingHp(call, boss)));
    return {};
}

void addOlderWorldBoss(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/worldboss/list", list);
    routes.addSigned(RouteKind::GamesOwn, "/worldboss/get", hitPoints);
    routes.addSigned(RouteKind::OwedGrant, "/worldboss/saodang", readsRecords(sweep, [](const std::string& message) {
                         return Json{{"status", kRefused}, {"message", message}};
                     }));
    routes.addSigned(RouteKind::Players, "/worldboss/buyNum", buyChallenge);
}

}  // namespace service
