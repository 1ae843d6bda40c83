/*
 * Closes a general's action and decides whether the general may act or move again. SetActionfinish
 * first deals with the fallen, then arms the effects that follow an action and updates the charm,
 * and last settles the turn. The result lies in the general's TurnMarks: settleTurn picks exactly
 * one course, and refundTurn runs after it because it may take back an ended turn. The kill count
 * of the action is cleared only when both have finished.
 */
#include "battle/BattleActor.h"
#include "battle/control/action/ActionRules.h"
#include "battle/control/states/Presentation.h"
#include "battle/replay/ChangedPoints.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "screens/classic/missions/MissionSystem.h"

using namespace action;

namespace {

/// `TurnMarks::moveStage`.
enum MoveStage { kNoFurtherMove, kMoveEarned, kOnlyMoveLeft };
// Says that seid382ActionsLeft hasn't been loaded yet. That differs from 0, which means that no
// further action is left.
constexpr int kNotCounted = -1;
/// `ActionSingleGain::actAgain` that may mean the acting general.
constexpr int kActAgainAtOnce = 2;
/// For `checkActorNumberAround`.
constexpr int kCountEnemies = 2;

// Only queues the skills; RunAction makes the battle carry on with them. The mark in the turn lets
// outcomeGrantsAction work even when the action itself had no outcome.
void queueAfterActionSkills(BattleControler& controller, HistoryActor& general) {
    std::vector<int32_t> seids = triggeredSkillSeids(general, TRIGGER_TIME::AfterAction);
    if (seids.empty()) return;
    controller.ai.afterActionSkillCount += static_cast<int>(seids.size());
    controller.ai.afterActionSkillSeids = std::move(seids);
    controller.state = BattleState::RunAction;
    general.turn.afterActionSkillsQueued = 1;
}

// One enemy in one of the areas is enough to arm the strike. The blows fall later in
// AttackAroundEnemy, which walks the area's cells from cursor 0.
void armStrikeAround(BattleAI& ai, HistoryActor& general) {
    if (!mayStrike(general)) return;
    for (const auto& [area, unused] : flagValues(general, SEID_EFFECT_FLAG::AroundAttackArea)) {
        if (general.checkActorNumberAround(kCountEnemies, area) < 1) continue;
        ai.aroundAttacker = &general;
        ai.aroundCursor = 0;
    }
}

void updateCharm(HistoryActor& general) {
    // A reference, so the second test below sees the value as it stands after the stacks for the
    // walk were added.
    const int32_t& charm = general.states.buff23State;
    const auto& paths = BattleActor::moveList;
    if (charm != 0 && charm <= 1 && !general.effects.hasFlag(SEID_EFFECT_FLAG::ControlImmunity) && !paths.empty()) {
        // The walk is found by the cell where the general stands now. If a step brings 2 stacks, a
        // path of 3 steps brings 6; a cell that isn't in the list brings none.
        const auto path = std::ranges::find(paths, field::cellOf(&general), &MovePath::cell);
        changeCharm(general, CharmValue::PerStep, path == paths.end() ? 0 : static_cast<int>(path->steps.size()));
    }
    if (charm != 0 && general.SeparateState()) changeCharm(general, CharmValue::StandingApart, -1);
}

// Leaves actionFinished and moveStage alone, since the callers treat those differently.
void startAfresh(TurnMarks& turn) {
    turn.movedDistance = 0;
    turn.afterActionSkillsQueued = 0;
}

// There are two ways to a further action: a skill's grant, or an outcome that names the acting
// general while the turn is still open. Without an outcome, only queued skills keep the first way
// possible.
bool outcomeGrantsAction(const TurnMarks& turn, const ActionSingleGain* outcome) {
    if (!outcome && turn.afterActionSkillsQueued != 1) return false;
    return turn.skillGrantsAction == 1 ||
           (!turn.actionFinished && outcome && outcome->actAgain == kActAgainAtOnce && outcome->selfActAgain);
}

/// The general acts again, moves once more, or is done for this round.
void settleTurn(HistoryActor& general, ActionSingleGain* outcome) {
    TurnMarks& turn = general.turn;
    // This effect overrides all the courses below: no further move is given, and actionFinished
    // keeps its value.
    if (general.effects.seid369Value != 0) {
        turn.moveStage = kNoFurtherMove;
        turn.movedDistance = 0;
        return;
    }

    // A reference into the effects, so spending an action below also lowers the effect's own
    // value.
    int16_t& mostKillActions = general.effects.seid382Value;
    const bool killed = turn.killsThisAction > 0 || general.action.killedInAction;
    // The first kill loads the counter. With a value of 2, the first kill sets it to 2 and spends
    // one, the second spends the other, and a third grants nothing.
    if (mostKillActions != 0 && killed && turn.seid382ActionsLeft == kNotCounted)
        turn.seid382ActionsLeft = mostKillActions;
    // An action earned by a kill in this action is used before the one from seid270Value, which is
    // given once and so is saved for later.
    const bool killGoesFirst = mostKillActions != 0 && turn.killsThisAction != 0 && turn.seid382ActionsLeft != 0;

    if (general.effects.seid270Value != 0 && turn.seid270ActionUsed == 0 && !killGoesFirst) {
        turn.seid270ActionUsed = 1;
        startAfresh(turn);
    } else if (turn.seid382ActionsLeft > 0 && killed) {
        --turn.seid382ActionsLeft;
        --mostKillActions;
        turn.moveStage = kNoFurtherMove;
        startAfresh(turn);
    } else if (outcomeGrantsAction(turn, outcome)) {
        if (outcome) {
            // The grant is wiped from the outcome, or the same outcome would give another action
            // the next time round.
            outcome->actAgain = 0;
            outcome->selfActAgain = false;
        }
        turn.skillGrantsAction = 0;
        startAfresh(turn);
    } else if (turn.moveStage == kMoveEarned) {
        // The turn isn't finished yet: the general keeps one move. If nothing new is earned by the
        // next call, that one ends the turn.
        turn.moveStage = kOnlyMoveLeft;
    } else {
        turn.actionFinished = 1;
        turn.moveStage = kNoFurtherMove;
        turn.movedDistance = 0;
        turn.seid382ActionsLeft = 0;
    }
    general.action.killedInAction = 0;
}

/// Some items and skills don't cost the turn.
void refundTurn(HistoryActor& general, const GoodAttr* item, const SkillAttr* skill) {
    TurnMarks& turn = general.turn;
    // The first path in the list is the general's starting cell, so standing on it means that no
    // step was taken. A learning item is refunded only then.
    const bool stayed = BattleActor::moveList.empty() || BattleActor::moveList[0].cell == field::cellOf(&general);
    const bool byItem = item && (item->ueid == ItemKind::LearnSkill || item->ueid == ItemKind::LearnSpecial) && stayed;
    const bool byPlacing = isOfKind(skill, SkillKind::PlaceElementAtCell) || turn.moveGrantsAction == 1;
    // The computer makes no second move, so that skill costs it the turn like any other.
    const bool secondMove = isOfKind(skill, SkillKind::SecondMove) && !BattleControler::auto_run;
    const bool byMoving = secondMove || isOfKind(skill, SkillKind::StraightPush);

    // The grant is used up here, or the following action would be free as well.
    if (byPlacing) turn.moveGrantsAction = 0;
    if (byPlacing || byMoving) turn.moveStage = kNoFurtherMove;
    if (byPlacing || byMoving || byItem) {
        // Overrules settleTurn, which may have just ended the turn.
        turn.actionFinished = 0;
        startAfresh(turn);
    }
}

}  // namespace

void BattleControler::SetActionfinish() {
    // Comes before the check for an acting general, so the fallen are handled even if nobody is
    // acting. Hidden generals are passed over.
    for (HistoryActor* fallen : history->battleActors())
        if (fallen->GetCurHp() <= 0 && !field::isHidden(fallen)) handleDeadActor(fallen);
    if (!history->cur_actor) return;

    HistoryActor& general = *history->cur_actor;
    ActionSingleGain* outcome = ai.curGain ? ai.curGain->firstGain() : nullptr;
    if (!flagValues(general, SEID_EFFECT_FLAG::AroundAttackArea).empty()) {
        queueAfterActionSkills(*this, general);
        armStrikeAround(ai, general);
    }
    // Acting on nobody is the computer's way of standing by.
    if (auto_run && !outcome && spreadBrandOnStandingBy(*this, general)) state = BattleState::RunAction;
    if (!flagValues(general, SEID_EFFECT_FLAG::SpreadBrand).empty())
        ai.afterActionEffectCounts.erase(static_cast<int32_t>(SEID_EFFECT_FLAG::SpreadBrand));
    updateCharm(general);

    general.turn.choosingAction = 0;
    general.UpdataGoodEffect(1);
    settleTurn(general, outcome);
    refundTurn(general, selectedGood, selectedSkill);
    // Must stay behind settleTurn, which reads this count to grant actions for kills.
    general.turn.killsThisAction = 0;

    MissionSystem* missions = MissionSystem::getInstance();
    missions->updateMissionCompletion();
    missions->notifyAll();
}

void BattleControler::handleDeadActor(HistoryActor* actor) {
    if (!actor) return;
    // The counter allows this revival once; a general who falls again with it set is not brought
    // back here.
    if (actor->effects.seid376Value != 0 && actor->counters.lastStandUsed == 0) {
        const std::string& line = qvData->dicHero[actor->actorId].retreat;
        if (actor->side == Side::Own && !line.empty() && line != "null")
            presentation::showLastWords(screen, *actor, line);
        const ChangedPoints revived(*actor);
        // The variable decides whether the MP are kept. The points are captured before this call
        // and recorded after it, so that the replay learns of the change.
        actor->recoverState(history->var(Var::ReviveKeepsMp) != 0);
        revived.record();
        actor->counters.lastStandUsed = 1;
    }
    actor->survivedAtOneHp = 0;
    actor->lasting.seid445First = 0;
}
