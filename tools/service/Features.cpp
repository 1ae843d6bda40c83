/*
 * Gathers the features into the two things that the service takes from them: the routes, which
 * `addFeatures` has each feature add to one `Routes`, and the rule for an account's standings,
 * which `featureStandings` joins from the shares of four features. The features' functions are
 * declared here and not in a header, so a new feature needs both its declaration and its call in
 * this place.
 */
#include "service/Routes.h"

#include <functional>
#include <string>
#include <vector>

#include "service/Digests.h"
#include "service/Ledger.h"

namespace service {

// Each is defined in a file of its own in features/.
void addTreasureHunt(Routes& routes);
void addReplays(Routes& routes);
void addStageStarts(Routes& routes);
void addChallenges(Routes& routes);
void addScriptVariables(Routes& routes);
void addAccount(Routes& routes);
void addAchievements(Routes& routes);
void addAppearance(Routes& routes);
void addBattleResults(Routes& routes);
void addBoxes(Routes& routes);
void addCloudSaves(Routes& routes);
void addCodex(Routes& routes);
void addCommunity(Routes& routes);
void addGameHall(Routes& routes);
void addGifts(Routes& routes);
void addLeaderboards(Routes& routes);
void addLogin(Routes& routes);
void addMainInterface(Routes& routes);
void addMalls(Routes& routes);
void addMonthCards(Routes& routes);
void addPayments(Routes& routes);
void addProfile(Routes& routes);
void addProgress(Routes& routes);
void addRecharge(Routes& routes);
void addStartUp(Routes& routes);
void addForging(Routes& routes);
void addTower(Routes& routes);
void addWorldBoss(Routes& routes);
void addDailyTasks(Routes& routes);
void addSignIns(Routes& routes);
void addWashFruit(Routes& routes);
void addRechargeActivities(Routes& routes);
void addActivityCentre(Routes& routes);
void addWelfare(Routes& routes);
void addPopGifts(Routes& routes);
void addOlderWorldBoss(Routes& routes);
void addGroupBuy(Routes& routes);

/// A feature's share of an account's standings, with what it reads of the tables once.
using Standings = std::function<void(const Json& account, AccountIndex::Standings& into)>;
// Unlike the three after it, this one is called once with the config and returns the share, so
// that its preparation is not repeated for each account.
Standings towerStandings(const Config& config);
void addLeaderboardStandings(const Json& account, AccountIndex::Standings& into);
void addWorldBossStandings(const Json& account, AccountIndex::Standings& into);
void addGroupBuyStandings(const Json& account, AccountIndex::Standings& into);

AccountIndex::Rule featureStandings(const Config& config) {
    // One more with each change of what the boards keep; the tables that they read count too, so that a folder's
    // standings are made again as it opens with other rules or another variant.
    constexpr int kVersion = 1;
    // Shares run in this order on the same standings, so a later one sees what the earlier ones
    // put there.
    const std::vector<Standings> shares = {towerStandings(config), addLeaderboardStandings, addWorldBossStandings,
                                           addGroupBuyStandings};
    // A variant without this table still gets a version, as `tableIn` then returns an empty array,
    // whose text is hashed like any other. If a share comes to read another table, that table's
    // text must be counted here too, or a change in it would leave the version as it was.
    const std::string floors = md5(toText(tableIn(config, "dic_tower_war")));
    // The lowest four bits hold `kVersion`, which must therefore stay below 16, and the digest's
    // first six digits lie above them: "00000a" gives 1 + 16 * 10 = 161. Six digits are as many as
    // fit: the largest result is 268,435,441, and two more digits would overflow an int.
    const int version = kVersion + 16 * static_cast<int>(std::stoul(floors.substr(0, 6), nullptr, 16));
    // The rule holds its own copy of `shares`, since it is called after this function has
    // returned.
    return {version, [shares](const Json& account) {
                AccountIndex::Standings standings;
                for (const Standings& share : shares) share(account, standings);
                return standings;
            }};
}

// A feature that is declared above but not called here still compiles and links, and its routes
// are simply absent.
void addFeatures(Routes& routes) {
    addTreasureHunt(routes);
    addReplays(routes);
    addStageStarts(routes);
    addChallenges(routes);
    addScriptVariables(routes);
    addAccount(routes);
    addAchievements(routes);
    addAppearance(routes);
    addBattleResults(routes);
    addBoxes(routes);
    addCloudSaves(routes);
    addCodex(routes);
    addCommunity(routes);
    addGameHall(routes);
    addGifts(routes);
    addLeaderboards(routes);
    addLogin(routes);
    addMainInterface(routes);
    addMalls(routes);
    addMonthCards(routes);
    addPayments(routes);
    addProfile(routes);
    addProgress(routes);
    addRecharge(routes);
    addStartUp(routes);
    addForging(routes);
    addTower(routes);
    addWorldBoss(routes);
    addDailyTasks(routes);
    addSignIns(routes);
    addWashFruit(routes);
    addRechargeActivities(routes);
    addActivityCentre(routes);
    addWelfare(routes);
    addPopGifts(routes);
    addOlderWorldBoss(routes);
    addGroupBuy(routes);
}

}  // namespace service
