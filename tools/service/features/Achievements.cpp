#include <algorithm>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kShareOfPlayers = 0;
constexpr int kScorePerAchievement = 10;
constexpr const char* kEarned = "achievements";

/// Read of other accounts as well, for the ranking: one that a hand left in another shape has earned none.
template <class Held>
Json earnedBy(const Held& account) {
    return shownRecord(account, kAchievements);
}

/// The players of the sample, who stand in the counts and the ranking beside the accounts.
Json samplePlayers(const Call& call) {
    return table(call, "achievement_players");
}

/// A sample player's own name, or the account's.
std::string nameOf(const Json& player) {
    const auto named = player.find("gamePlayerName");
    return named != player.end() && named->is_string() ? named->get<std::string>()
                                                       : shownText(player, "name", "Visitor");
}

std::string nameOf(const OtherAccount& account) {
    return shownText(account, "name", "Visitor");
}

/// One entry of the ranking; its score is ten points an achievement.
Json rankEntry(const Json& earned, const std::string& name, int64_t id) {
    int64_t latest = 0;
    for (const auto& [key, time] : earned.items())
        if (time.is_number()) latest = std::max(latest, time.get<int64_t>());
    return {{"gamePlayerName", name},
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

/// How many players reached each achievement: the store counts them as accounts change, so that no account is read.
Reply global(Call& call) {
    std::map<int, size_t> unlocks;
    size_t players = call.store.accountCount();
    for (const auto& [id, count] : call.store.keyCounts(kEarned)) unlocks[std::atoi(id.c_str())] += count;
    for (const Json& player : samplePlayers(call)) {
        ++players;
        const Json earned = earnedBy(player);
        for (const auto& [id, time] : earned.items()) ++unlocks[std::atoi(id.c_str())];
    }
    Json results = Json::array();
    for (const auto& [id, count] : unlocks) results.push_back({{"achievementID", id}, {"unlocks", count}});
    return Json{{"status", 0},
                {"data", {{"achievementshowModel", kShareOfPlayers}, {"gamePlayers", players}, {"results0", results}}}};
}

/// How many players the ranking lists: far more than its screen shows at once.
constexpr size_t kRankedPlayers = 100;

/// The players with the most achievements, best first, up to `kRankedPlayers`. Only their accounts are read, found by
/// the store's counts of each account's achievements, and only one that has no id yet is changed, to give it one.
Reply ranking(Call& call) {
    const std::string own = call.token();
    Json list = Json::array();
    for (const std::string& token : call.store.mostKeys(kEarned, kRankedPlayers)) {
        const std::optional<OtherAccount> held = call.peekAccount(token);
        if (!held || earnedBy(*held).empty()) continue;
        // An id in another shape, which a hand left, shows as none and is not given anew.
        const int64_t id = shownHolds(*held, kPlayerId) ? shownNumber(*held, kPlayerId.member, 0)
                                                        : playerIdOf(call.store, *call.otherAccount(token));
        Json entry = rankEntry(earnedBy(*held), nameOf(*held), id);
        if (token == own) entry["my"] = true;
        list.push_back(entry);
    }
    for (const Json& player : samplePlayers(call))
        if (!earnedBy(player).empty())
            list.push_back(rankEntry(earnedBy(player), nameOf(player), player.value("gamePlayerID", int64_t{0})));
    std::stable_sort(list.begin(), list.end(),
                     [](const Json& a, const Json& b) { return a["totalScore"] > b["totalScore"]; });
    if (list.size() > kRankedPlayers) list.erase(list.begin() + kRankedPlayers, list.end());
    return Json{{"status", 0}, {"data", list}};
}

}  // namespace

void addAchievements(Routes& routes) {
    routes.addSigned(RouteKind::Players, "/getgameachievement", personal);
    routes.addSigned(RouteKind::Players, "/gameglobalachievement", global);
    routes.addSigned(RouteKind::Players, "/rankinglist", ranking);
}

}  // namespace service
