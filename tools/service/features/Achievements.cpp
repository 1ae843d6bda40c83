#include <algorithm>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kShareOfPlayers = 0;
constexpr int kScorePerAchievement = 10;

Json earnedBy(const Json& account) {
    return account.value("achievements", Json::object());
}

/// What the player has reached: one entry for each achievement that the game uploaded.
Reply personal(Call& call) {
    Json list = Json::array();
    const Json earned = earnedBy(call.account());
    for (const auto& [id, time] : earned.items())
        list.push_back({{"achievementID", std::stoi(id)}, {"achievementDate", time}});
    return Json{{"status", 0}, {"data", list}};
}

/// How many players reached each achievement.
Reply global(Call& call) {
    std::map<int, int> unlocks;
    int players = 0;
    for (const Json& account : call.store.accounts()) {
        ++players;
        const Json earned = earnedBy(account);
        for (const auto& [id, time] : earned.items()) ++unlocks[std::stoi(id)];
    }
    Json results = Json::array();
    for (const auto& [id, count] : unlocks) results.push_back({{"achievementID", id}, {"unlocks", count}});
    return Json{{"status", 0},
                {"data", {{"achievementshowModel", kShareOfPlayers}, {"gamePlayers", players}, {"results0", results}}}};
}

/// The players with the most achievements, best first.
Reply ranking(Call& call) {
    const std::string own = call.token();
    Json list = Json::array();
    for (auto& [token, account] : call.store.accounts().items()) {
        const Json earned = earnedBy(account);
        if (earned.empty()) continue;
        int64_t latest = 0;
        for (const auto& [key, time] : earned.items()) latest = std::max(latest, time.get<int64_t>());
        Json entry = {{"gamePlayerName", account.value("name", "Visitor")},
                      {"totalScore", static_cast<int>(earned.size()) * kScorePerAchievement},
                      {"grade", static_cast<int>(earned.size())},
                      {"gamePlayerID", playerIdOf(call.store, account)},
                      {"createDate", latest},
                      {"headURL", ""}};
        if (token == own) entry["my"] = true;
        list.push_back(entry);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Json& a, const Json& b) { return a["totalScore"] > b["totalScore"]; });
    return Json{{"status", 0}, {"data", list}};
}

}  // namespace

void addAchievements(Routes& routes) {
    routes.addSigned("/getgameachievement", personal);
    routes.addSigned("/gameglobalachievement", global);
    routes.addSigned("/rankinglist", ranking);
}

}  // namespace service
