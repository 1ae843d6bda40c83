#include "service/Routes.h"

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
