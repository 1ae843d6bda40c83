/*
 * Runs the battle's events and takes the fallen off the field. `runEvents` repeats the event list
 * until a pass shows nothing and then hands over to `removeDead`, which deals with one fallen
 * general at a time. A fall sets `eventsPending`, which sends control back to the events, since a
 * death may make new ones due; only a pass without a fall leads on to the choice of the next unit.
 * Between the two steps of a fall, `cur_actor` holds the general who has just spoken its last
 * words.
 */
#include <utility>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "battle/ViewState.h"
#include "battle/ai/Field.h"
#include "battle/control/states/Presentation.h"
#include "battle/control/states/States.h"
#include "data/ModConst.h"
#include "script/commands/battle/ScriptHideBattleActor.h"

namespace {

void takeOffTheField(HistoryActor& general) {
    general.battleState = Presence::OffField;
    general.counters.deathShown = 1;
}

bool sayLastWords(BattleControler& control, HistoryActor& general) {
    const std::string& words = qvData->dicHero[general.actorId].retreat;
    // Only the player's own generals speak, and the text "null" counts as no words. The fall
    // counter rises only when words are shown.
    if (general.side != Side::Own || words.empty() || words == "null") return false;
    ++general.fallCount;
    presentation::showLastWords(control.screen, general, words);
    return true;
}

void recordFall(const HistoryActor& general) {
    ScriptHideBattleActor fall(general.actorId);
    if (replay.isRecording()) replay.saveScript(&fall);
}

void playFall(BattleControler& control, HistoryActor& general) {
    constexpr int kFramesPerTick = 10;
    int fall = ViewState::Dying;
    if (general.actorId != history->battle_value_b)
        fall = std::exchange(general.leaving, 0) ? ViewState::Sinking : ViewState::Retreating;

    BattleActor* view = BattleControler::getBattleActor(general.actorId);
    if (!view) takeOffTheField(general);
    // A state that lasts 35 frames gives 35 / 10 + 1 = 4, so the remainder of the division is
    // covered. Without a view there is nothing to wait for, and the general has already been taken
    // off above.
    control.stateTimer = view ? view->setState(fall) / kFramesPerTick + 1 : 0;
    recordFall(general);
    // Otherwise the next call of `removeDead` would take this general for one that has just spoken
    // and play its fall again.
    history->cur_actor = nullptr;
    control.eventsPending = 1;
}

bool fallsUnseen(const HistoryActor& general) {
    return history->var(Var::FogOfWar) == 1 && field::underFog(field::cellOf(&general));
}

}  // namespace

void states::runEvents(BattleControler& control) {
    BattleControler::auto_run = 0;
    // True means that the list is still at work. The pending mark makes the list run once more
    // after it ends.
    if (control.scriptHandler.RunScript()) {
        control.eventsPending = 1;
        return;
    }
    if (modConst->EDITION_ACTING_PAIRS != 0) {
        history->actor_mark_array.fill(0);
        history->actor_not_same_flag = false;
    }
    BattleControler::auto_run = 1;
    // A command has ended the battle.
    if (control.state == BattleState::Victory || control.state == BattleState::Defeat) return;

    // One event may make another due, so the list runs until a pass shows nothing.
    if (std::exchange(control.eventsPending, 0)) return control.scriptHandler.SetScriptList(ScriptHandler::kEventList);
    if (control.roundOver) return endRound(control);
    if (control.ai.aroundAttacker) return control.AttackAroundEnemy(control.ai.aroundAttacker);

    finishMovingSkill(control);
    control.enter(BattleState::RemoveDead, 0);
    // `removeDead` reads a set `cur_actor` as a general waiting for its fall, so the last one to
    // act must not be left in it.
    history->cur_actor = nullptr;
    const Side side = history->getCurActionSide();
    if ((side == Side::Own && !history->getNextActiveOwn()) || (side == Side::Enemy && !history->getNextActiveEnemy()))
        control.GenerateEndRoundEffect(side);
}

void states::removeDead(BattleControler& control) {
    if (!countDown(control)) return;
    // `countDown` has left the timer at -1. Without the reset, a return from here would leave the
    // next ticks counting further away from 0.
    control.stateTimer = 0;
    if (history->cur_actor) return playFall(control, *history->cur_actor);  // it has had its last words

    if (HistoryActor* fallen = history->getNextDeadActor()) {
        BattleActor* view = BattleControler::getBattleActor(fallen->actorId);
        if (!fallsUnseen(*fallen)) {
            // At the slow show speed a fall outlasts the wait for it.
            if (view && ViewState::isLeaving(fallen->actionPose)) return;
            history->cur_actor = fallen;
            // When words are shown, the fall waits: `cur_actor` stays set, and the next call plays
            // it.
            if (!sayLastWords(control, *fallen)) playFall(control, *fallen);
            return;
        }
        // A fall advances while it is painted, which this one never is.
        if (view) view->setState(ViewState::Retreating);
        // A fall under the fog needs no waiting, so the general leaves at once and the same call
        // goes on to the events.
        takeOffTheField(*fallen);
        recordFall(*fallen);
        control.eventsPending = 1;
    }

    if (std::exchange(control.eventsPending, 0))
        control.startEvents();
    else
        control.enter(BattleState::ChooseUnit, 1);
}
