/*
 * Opens each side's phase and steers the states that follow. The three RoundStart methods prepare
 * the generals of all sides. The own and enemy states then build a script list through beginPhase,
 * and roundStateScripts plays it call by call. Once that list ends, a second one is built, map
 * effects and skills are queued, and roundStateEvents plays the second list before handing over to
 * startEvents. The chain is held together by control.state and by the acting side in history, so
 * both must be set before the next state runs.
 */
#include <algorithm>
#include <utility>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "battle/control/sequence/Rules.h"
#include "battle/control/states/Presentation.h"
#include "battle/control/states/ResistanceCheck.h"
#include "battle/control/states/States.h"
#include "core/CheckedFormat.h"
#include "data/ModConst.h"
#include "ui/common/ComformScreenController.h"

namespace {

// A general grows while the opposing phase opens: enemies and friends in RoundStartOwn, own
// generals in RoundStartEnemy.
void growPerRound(HistoryActor& general) {
    constexpr int kFirstKind = 1, kSecondKind = 2;
    general.handlePowerUpPerRound(kFirstKind);
    general.handlePowerUpPerRound(kSecondKind);
}

void resetSide(Side side) {
    for (HistoryActor* general : history->sideList(side)) general->resetActorState(false);
}

// The lighter reset, for generals whose own phase is opening; those of the other sides go through
// resetActorState instead.
void clearPhaseMarks(HistoryActor& general) {
    general.turn.moved = general.turn.actionChosen = 0;
}

// roundStateScripts reads the acting side back from history, so it has to be set here and not only
// passed to the script list.
void beginPhase(BattleControler& control, Side side) {
    control.state = BattleState::RoundStateScripts;
    history->setCurActionSide(side);
    control.scriptHandler.GenerateScriptListActorState(static_cast<int>(side), history);
}

void checkResistances() {
    const GKInfoAttr& stage = qvData->dicGk[history->game_scene];
    const bool mutated = stage.type_tubian == 1;
    presentation::resetResistances(mutated);
    // The overlay is remade on each call, but the warning comes in round 1 only.
    if (!mutated || history->GetCurRound() != 1) return;

    const std::string unmet = unmetResistances(stage);
    if (unmet.empty()) return;
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        checkedFormat(LL("tubiantxt"), unmet), [](ComformScreenController::EventType) {},
        ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}

void queueMapEffect(BattleControler& control) {
    control.ai.pendingMapEffects.clear();
    // Rounds count from 1 and the table from 0, so round 3 reads entry 2. An entry of 0 means no
    // effect and leaves the state as the caller set it.
    const int seid = qvData->dicGk[history->game_scene].map_seid[history->GetCurRound() - 1];
    if (seid == 0) return;
    control.ai.pendingMapEffects[seid] = 1;
    control.state = BattleState::RunAction;
}

void queuePhaseSkills(BattleControler& control, Side side) {
    control.ai.generalSkillQueue.clear();
    for (HistoryActor* general : history->sideList(side)) {
        std::vector<int32_t> seids = action::triggeredSkillSeids(*general, TRIGGER_TIME::PhaseStart);
        if (seids.empty()) continue;
        // The size must be read before the move below empties the vector. Two generals with 2 and
        // 1 skills raise the count by 3.
        control.ai.generalSkillCount += static_cast<int32_t>(seids.size());
        control.ai.generalSkillQueue[general] = std::move(seids);
        control.state = BattleState::RunAction;
    }
}

/// True once the list has ended.
bool playList(BattleControler& control) {
    // auto_run stays 0 across calls for as long as RunScript reports that a script is still going,
    // and returns to 1 only when the list is done.
    BattleControler::auto_run = 0;
    if (control.scriptHandler.RunScript()) return false;
    BattleControler::auto_run = 1;
    control.scriptHandler.ClearScriptList();
    return true;
}

}  // namespace

void BattleControler::RoundStartOwn() {
    if (replay.mode != BattleReplay::Mode::Playing && replay.mode != BattleReplay::Mode::Requested)
        presentation::showMenuBar(screen, true);
    battleround_relation = 0;
    presentation::showPhaseBanner(screen, Side::Own);

    // The sides that are not about to act get the full reset. Own generals lose only their marks
    // and kill count below, as their full reset comes when the other sides' phases start.
    for (Side side : {Side::Enemy, Side::Friend}) {
        for (HistoryActor* general : history->sideList(side)) {
            general->resetActorState(false);
            general->turn.killsThisAction = 0;
            growPerRound(*general);
        }
    }
    phaseEndAsked = 0;
    history->updateGoodEffect();
    for (HistoryActor* general : history->battle_own) {
        clearPhaseMarks(*general);
        general->turn.killsThisAction = 0;
    }
}

// Sets the acting side itself and goes straight to startEvents, because beginPhase is used only
// for the own and enemy phases.
void BattleControler::RoundStartFriend() {
    history->setCurActionSide(Side::Friend);
    history->cur_actor = nullptr;
    startEvents();
    resetSide(Side::Own);
    resetSide(Side::Enemy);
}

void BattleControler::RoundStartEnemy() {
    battleround_relation = 1;
    presentation::showPhaseBanner(screen, Side::Enemy);

    for (HistoryActor* general : history->battle_own) {
        general->resetActorState(false);
        general->extraActionTaken = 0;
        growPerRound(*general);
    }
    resetSide(Side::Friend);
    history->updateGoodEffect();
    for (HistoryActor* general : history->battle_enemy) clearPhaseMarks(*general);
}

void states::ownRoundStart(BattleControler& control) {
    const bool firstRound = history->GetCurRound() == 1;
    // The flag is read and cleared in one step, so a loaded game goes straight to choosing a unit
    // once, without a new weather change or phase scripts, and the next round opens normally.
    if (std::exchange(control.chess->battleMode, false)) {
        control.state = BattleState::ChooseUnit;
    } else {
        // Cleared in round 1 only, so the marks last through the later rounds of the battle.
        if (firstRound)
            for (HistoryActor& general : history->actors) std::ranges::fill(general.skillUseMarks, 0);
        history->changeAir(control.GetActorChangeWeatherId(), true);
        beginPhase(control, Side::Own);
    }
    if (modConst->NEW_TUBIAN == 1) checkResistances();
    if (firstRound && history->battle_mode == BattleKind::WorldBoss && modConst->NEW_WORLDBOSS == 1)
        presentation::showBossPanel();
}

void states::enemyRoundStart(BattleControler& control) {
    beginPhase(control, Side::Enemy);
}

void states::roundStateScripts(BattleControler& control) {
    if (!playList(control)) return;
    // This is the default and must come before the two queue calls, which replace it with
    // RunAction when they find something to run.
    control.state = BattleState::RoundStateEvents;

    const Side acting = history->getCurActionSide();
    // A friend phase counts as Own for the scripts and skills, while the two effect calls at the
    // end still get the real acting side.
    const Side side = acting == Side::Enemy ? Side::Enemy : Side::Own;
    control.scriptHandler.GenerateScriptListSpecialOccuActorState(static_cast<int>(side), history);
    if (side == Side::Enemy) queueMapEffect(control);
    queuePhaseSkills(control, side);
    control.GenerateStartRoundEffect(acting);
    control.GenerateRoundEffect(acting);
}

void states::roundStateEvents(BattleControler& control) {
    if (playList(control)) control.startEvents();
}
