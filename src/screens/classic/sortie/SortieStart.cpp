/*
 * Carries a finished roster over into battle: it prepares the tower or world-boss case, commits
 * the party, refreshes the generals and sends the reports. The steps share the global history and
 * depend on their order, with the tower's save first because it alone can stop the start. Asking
 * the service for a boss start is a separate step that startSortie does not take itself.
 */
#include "screens/classic/sortie/SortieStart.h"

#include <utility>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/CommonFunc.h"
#include "net/HttpManager.h"
#include "net/data/BossFightStart.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/sortie/SortieReports.h"
#include "screens/classic/sortie/SortieRoster.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/events/tower/TowerStageView.h"
#include "ui/events/tower/TowerView.h"

namespace {

constexpr int kFirstReturnSlot = 200;
constexpr int kTowerReportTag = 23;

// Both variables are set before the save so that the saved state carries them, and put back if
// saving fails. The save's slot follows the scene being left: scene 7 goes to slot 207.
bool prepareTower() {
    const int wasInChallenge = std::exchange(history->var(Var::InChallenge), 1);
    const int earlierReturn = std::exchange(history->var(Var::ChallengeReturnScene), history->game_scene);
    CommonFunc::challengeEvent("challenge_before_battle", kTowerReportTag);
    if (!history->SaveHistory(kFirstReturnSlot + history->game_scene)) {
        history->var(Var::InChallenge) = wasInChallenge;
        history->var(Var::ChallengeReturnScene) = earlierReturn;
        return false;
    }
    // Only after the save, which must still hold the scene to return to.
    if (const TowerStageData* floor = SortieRoster::towerFloor()) history->game_scene = floor->scene;
    TowerView::getInstance()->show(false);
    TowerView::setNull();
    TowerStageView::getInstance()->show(false);
    TowerStageView::setNull();
    return true;
}

void prepareWorldBoss() {
    if (modConst->NEW_WORLDBOSS) history->main_menu_value = 1;
}

void refreshGenerals() {
    for (const int16_t actorId : history->army) {
        HistoryActor* general = history->actor(actorId);
        if (!general) continue;
        if (history->var(Var::RecomputeArmyOnSortie) != 0) general->InitAbility(false);
        general->UpdataGoodEffect(1);
    }
    // Unlike the loop above, this one covers all of history->actors, in the army or not.
    if (modConst->MP_CALC_REFRESH != 1) return;
    // The MP that items give is worked out once here and then stays as it is for the battle.
    for (HistoryActor& general : history->actors) {
        general.goodEffectDone = false;
        general.UpdataGoodEffect(1);
        general.goodEffectDone = true;
    }
}

}  // namespace

// Without a login `done` runs before this function returns, so the caller must be ready for it by
// then.
void askBossFightStart(std::function<void(const ServiceReply& reply)> done) {
    // Without a login nothing goes; a start still on its way answers for a second tap.
    if (!HttpManager::getInstance()->hasToken()) return done(ServiceReply::notSent());
    postBossFightStart(history->world_boss_id, history->game_scene, history->world_boss_extra, std::move(done));
}

bool startSortie(const SortieRoster& roster, int bossId) {
    if (history->battle_mode == BattleKind::Tower && !prepareTower()) return false;
    if (history->battle_mode == BattleKind::WorldBoss) prepareWorldBoss();
    history->reward_text_2.clear();
    MenuBarController_yv::getInstance()->setViewVisible(false);

    // Without seats there is no average, and the value from before is kept.
    if (roster.maxCount > 0) history->war_battle_value = roster.getPjBattleValueState();
    roster.commit();
    sortie_reports::expedition(roster);
    refreshGenerals();

    // The mode is derived anew and the tower wins: tower_war_id 0 with bossId 3 gives WorldBoss, a
    // non-zero tower_war_id gives Tower whatever the boss. It must be set before stageStart, which
    // reports it as the dungeon type.
    history->battle_mode = history->tower_war_id != 0 ? BattleKind::Tower
                           : bossId > 0               ? BattleKind::WorldBoss
                                                      : BattleKind::None;
    sortie_reports::stageStart(roster);
    return true;
}
