/*
 * Closes a won battle once its victory script has run out: marks stages as cleared, returns the
 * generals to their state outside battle, asks for the reward and empties the map. victory is
 * called on each tick and does nothing but run the script until that ends; the change to
 * AfterVictory then keeps the rest from running again. The helpers share the lists in history, so
 * their order matters: effects are reported before borrowed generals leave battle_own, and the
 * bench is levelled after that.
 */
#include <fmt/format.h>

#include <algorithm>

#include "battle/BattleControler.h"
#include "battle/MapElem.h"
#include "battle/control/states/States.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/StatConfig.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "screens/classic/shop/MeritoriousControl.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

// Updates the entry if the stage is known and adds one otherwise, so marking a stage twice makes
// no duplicate.
void markCleared(int stage) {
    const auto known = std::ranges::find(history->ptrGkState, stage, &GkState::gkid);
    if (known != history->ptrGkState.end())
        known->openState = GkState::kCleared;
    else
        history->ptrGkState.push_back({stage, GkState::kCleared});
}

void markStages(int cleared) {
    if (history->battle_mode == BattleKind::Tower && history->tower_value == 0) return;
    // Winning any stage below START_BIG_MAP clears all of that range from 1 up. With START_BIG_MAP
    // at 5, winning stage 2 marks 1 to 4, while winning stage 7 marks 7 alone.
    if (cleared < modConst->START_BIG_MAP)
        for (int stage = 1; stage < modConst->START_BIG_MAP; ++stage) markCleared(stage);
    markCleared(cleared);
}

/// Hands the service the effects that were noted for checking during the battle.
void reportNotedEffects(HistoryActor& general) {
    if (!general.appliedSeidLog.empty())
        analytics::post("battle_actor_cheat_check",
                        {{"actor_id", general.actorId + 1},
                         {"actor_seid_list", fmt::format("{}", fmt::join(general.appliedSeidLog, ","))}});
    // Cleared whether or not anything was sent, so the next battle starts with empty logs.
    general.appliedSeidLog.clear();
    general.appliedSeidTypeLog.clear();
}

// Drops what a general gathered during the battle: passing states, temporary effects with their
// rounds, and counters.
void forgetBattle(HistoryActor& general) {
    general.recoverState(false);
    general.interimSeids.clear();
    general.interimSeidRounds.clear();
    general.clearAcquisitionSeid();
    general.seid538Count = general.seid539Count = general.seid540Count = 0;
    general.activatedSpids.clear();
    general.superConditionSeids2.clear();
}

void restoreGenerals() {
    // A copy: those who were only borrowed go back to their own lists.
    for (HistoryActor* general : std::vector(history->battle_own.items())) {
        // Control by the enemy is looked at first; a general under both would be handed back
        // through that branch alone.
        general->recoverState(false);
        if (general->enemyControlRounds != 0)
            general->delete_controlled_by_enemy();
        else if (general->friendControlRounds != 0)
            general->delete_controlled_by_friend();
    }
    for (const auto& generals : {history->armyActors(), history->battle_friend.items(), history->battle_enemy.items()})
        for (HistoryActor* general : generals) forgetBattle(*general);
    // Goes over all actors, including those in none of the lists above.
    for (HistoryActor& general : history->actors) general.removeBuffById(ACTOR_BUFF::Control);
}

void levelUpBench() {
    const int baseLevel = history->getBaseLevel(history->battle_own.size());
    for (HistoryActor* general : history->armyActors()) {
        const int level = general->GetActorLv();
        // Skips those who fought and those already at the base level. With a base level of 20, a
        // benched general at 15 gains 5 levels.
        if (level >= baseLevel || history->getActorOwnIndex(general->actorId) >= 0) continue;
        analytics::post("hero_level_up", {{"hero_id", std::to_string(general->actorId + 1)},
                                          {"hero_name", qvData->getNameFromHeroID(general->actorId + 1)},
                                          {"level_up_number", baseLevel - level},
                                          {"level_up_before", level},
                                          {"level_up_after", baseLevel},
                                          {"level_up_reason", "板凳武将升级"}});
        general->levelUp(baseLevel - level);
        general->UpdateSkills();
    }
}

/// The replay and, once that is through, the game as it stood before the fight.
void uploadBossFight() {
    constexpr int kSave = 1, kReplay = 2;
    // Without a replay nothing is sent. The save is read in the callback, after the replay has
    // gone through, and a failed replay upload means no save is sent either.
    const std::optional<std::string> record = History::getReplayFileData();
    if (!record) return;
    StoreManager::getInstance()->uploadStoreData(*record, kReplay, [](bool uploaded) {
        const std::optional<std::string> save = uploaded ? History::getSaveData() : std::nullopt;
        if (save) StoreManager::getInstance()->uploadStoreData(*save, kSave, [](bool) {});
    });
}

void requestReward(BattleControler& control) {
    if (history->battle_mode == BattleKind::Tower) {
        history->dispatch_value = 0;  // the battle-end command has posted the result
        return;
    }
    if (history->battle_mode == BattleKind::Decisive) return control.getRewardItemAfterJuezhan();
    // With NEW_WORLDBOSS at 0, a world boss falls through to the ordinary reward below.
    if (history->battle_mode == BattleKind::WorldBoss && modConst->NEW_WORLDBOSS != 0) {
        control.getRewardItemAfterWorldBoss();
        return uploadBossFight();
    }
    // Read first: the request uses up the script's stage number.
    const int scriptStage = history->var(Var::TreasureHuntStage);
    if (modConst->NEW_BATTLE_REWARD == 1)
        control.getRewardItemAfterVictory2024();
    else
        control.getRewardItemAfterVictory();
    // A stage number set by the script takes precedence; 0 means none was set, and the battle's
    // own stage is used.
    SearchDragonsCtrl::getInstance()->getSearchDragonsEnd(scriptStage != 0 ? scriptStage : control.stageId(),
                                                          history->var(modConst->VAR_CYCLE));
}

}  // namespace

void states::victory(BattleControler& control) {
    // True while the script still has something to run; the state stays at Victory and the next
    // tick comes back here.
    if (control.scriptHandler.RunScript()) return;
    markStages(control.stageId());
    history->game_state = GameState::StageCleared;
    control.state = BattleState::AfterVictory;

    // Has to precede restoreGenerals, after which borrowed generals are no longer in battle_own
    // and their logs would be missed.
    for (HistoryActor* general : history->battle_own) reportNotedEffects(*general);
    restoreGenerals();
    if (history->var(Var::BenchLevelUp) > 0) levelUpBench();
    requestReward(control);

    history->InitSceneData();
    history->fog_elems.clear();
    history->map_elems.clear();
    if (history->var(Var::MeritSystem) != 0) MeritoriousControl::getControl()->BattleWinSummaryMeritorious();
    // The stage is sent counted from 1 and with its sign: stageId 2 becomes "+3".
    if (StatConfig* client = StatConfig::getInstance())
        client->onEvent("Mission_Accomplished",
                        {{"QVid", client->getAccountName()}, {"gkid", fmt::format("{:+}", control.stageId() + 1)}});
}
