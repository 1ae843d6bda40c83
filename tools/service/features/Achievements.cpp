#include <algorithm>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kShareOfPlayers = 0;
constexpr int kScorePerAchievement = 10;

Json earnedBy(const Json& account) {
    const Json earned = account.value("achievements", Json::object());
    return earned.is_object() ? earned : Json::object();
}

/// The players of the sample, who stand in the counts and the ranking beside the accounts.
Json samplePlayers(const Call& call) {
    return table(call, "achievement_players");
}

/// One entry of the ranking; its score is ten points an achievement.
Json rankEntry(const Json& player, int64_t id) {
    const Json earned = earnedBy(player);
    int64_t latest = 0;
    for (const auto& [key, time] : earned.items())
        if (time.is_number()) latest = std::max(latest, time.get<int64_t>());
    return {{"gamePlayerName", player.value("gamePlayerName", player.value("name", "Visitor"))},
            {"totalScore", static_cast<int>(earned.size()) * kScorePerAchievement},
            {"grade", static_cast<int>(earned.size())},
            {"gamePlayerID", id},
            {"createDate", latest},
            {"headURL", ""}};
}

/// What the player has reached: one entry for each achievement that the game uploaded.
Reply personal(Call& call) {
    Json list = Json::array();
    const Json earned = earnedBy(call.account());
    for (const auto& [id, time] : earned.items())
        list.push_back({{"achievementID", std::atoi(id.c_str())}, {"achievementDate", time}});
    return Json{{"status", 0}, {"data", list}};
}

/// How many players reached each achievement.
Reply global(Call& call) {
    std::map<int, int> unlocks;
    int players = 0;
    const auto tally = [&](const Json& player) {
        ++players;
        const Json earned = earnedBy(player);
        for (const auto& [id, time] : earned.items()) ++unlocks[std::atoi(id.c_str())];
    };
    for (const Json& account : call.store.allAccounts()) tally(account);
    for (const Json& player : samplePlayers(call)) tally(player);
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
        if (earnedBy(account).empty()) continue;
        Json entry = rankEntry(account, playerIdOf(call.store, account));
        if (token == own) entry["my"] = true;
        list.push_back(entry);
    }
    for (const Json& player : samplePlayers(call))
        if (!earnedBy(player).empty()) list.push_back(rankEntry(player, player.value("gamePlayerID", int64_t{0})));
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
