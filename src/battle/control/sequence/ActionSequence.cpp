/*
 * Decides, tick by tick, what a battle action does next once its commands have played out. Each
 * tick takes at most one step, chosen by the flags and queues in `ai`; the step resolves a gain
 * and turns it into a new command list, and resolving it may arm a further step. ai.curGain and
 * history->cur_actor carry the result of one step to the next. With nothing left armed the action
 * closes, but closing may itself queue skills or an effect for after the action, and then the
 * ticks go on before the events begin.
 */
#include "battle/control/sequence/ActionSequence.h"

#include <utility>

#include "battle/BattleActor.h"
#include "battle/control/sequence/Rules.h"
#include "battle/control/states/Presentation.h"
#include "data/ModConst.h"
#include "script/Operands.h"

using namespace sequence;

void ActionSequence::tick() {
    if (control.scriptHandler.RunScript()) return;
    control.scriptHandler.ClearScriptList();
    history->actor_not_same_flag = true;
    // takeChainBonus() sets this again just before a strike. Without the reset, the bonus of one
    // striker would still stand for the next one who has none.
    ai.chainBonus = 0;

    if (ai.flag30Triggered == 1) return stopAtOnce();
    if (!ai.deadWordsQueue.empty()) return control.triggerDeadWords();
    // The count ends this step, not the queue: castTriggered() leaves a seid it cannot cast in
    // place, yet the count still drops. With a count of 2 and one such seid, two ticks pass here
    // without a cast and the third goes on.
    if (ai.standbySkillCount > 0) {
        castTriggered(ai.standbySkillSeids, ai.actor);
        --ai.standbySkillCount;
        return;
    }
    if (!ai.pendingMapEffects.empty()) return fireMapEffects();
    if (ai.generalSkillCount != 0) return castPhaseSkill();
    if (!ai.pendingEffects.empty() && !ai.pendingEffectCounts.empty()) return takeQueuedEffect();
    takeFollowUp();
}

// The order of these lines is the order in which the player sees things happen.
void ActionSequence::takeFollowUp() {
    if (ai.afterActionSkillCount != 0) {
        castTriggered(ai.afterActionSkillSeids, history->cur_actor);
        --ai.afterActionSkillCount;
        return;
    }
    if (ai.superCounterTarget) return control.superAttackBack();
    if (ai.doubleAttack) return repeatAttack();
    if (ai.linkedSkillPending) return chainSkill();
    // A hold lets the tick pass with nothing done, so the action cannot close either. The steps
    // above this line still run.
    if (ai.followUpHold) return;

    if (ai.burstDone) return burstPush();
    if (ai.chargePushState || ai.chargePushPlain) return chargePush();
    if (ai.assaultDone) return longChargePush();
    if (ai.pendingReaction) return reactAfterSkill();
    if (ai.dragDone) return dragPush();
    if (ai.breakThroughDone) return breakThrough();
    // With HIT_AND_RUN_NEW at 0 the return comes before counter attacks and pursuits. With 1 it
    // waits for them further down and takes ai.hitAndRunActor, as ai.actor may be somebody else by
    // then.
    if (ai.hitAndRun && modConst->HIT_AND_RUN_NEW == 0) return returnAfterHit(ai.actor);
    if (ai.attackMode) return besiege();

    if (ai.skillBackPending) {
        const bool answers = firstTarget() && control.canSkillBack(firstTarget());
        // Cleared whatever the answer is, so this is tried once. Without an answer the same tick
        // goes on to the lines below.
        ai.skillBackPending = 0;
        if (answers) return control.processSkillBack();
    }
    if (ai.followUpSkill) return followUpSkill();
    if (ai.curGain && ai.curGain->counterPossible) return counterAttack();
    if (ai.counterStrikeBack) return riposte();
    if (ai.pendingRiposteRepeat) return secondStrike(ai.pendingRiposteRepeat, ai.riposteTarget);
    if (ai.pendingCounterRepeat) return secondStrike(ai.pendingCounterRepeat, history->cur_actor);

    if (ai.attackAroundPending) return pursue();
    if (ai.killChasePending) return moveAndAttack();
    if (ai.killRepeatPending) return pursueAfterKill();
    if (!ai.supportAttack.empty()) return supportAttack();
    if (!ai.supportCounter.empty()) return supportCounter();
    // jointStrike() and jointCast() take the last id without a test of their own, so a list with
    // somebody in it is their precondition.
    if (!ai.jointStrike.helperIds.empty()) return jointStrike(ai.jointStrike);
    if (ai.repeatCast) return repeatCast();
    if (ai.autoSkill) return control.processSkillAuto();
    if (!ai.jointCast.helperIds.empty()) return jointCast(ai.jointCast, false);
    if (ai.attackAfterSkill == 1) return turnOnAlly();
    if (ai.pursuitTarget) return sweepAttack();
    if (!ai.formationBreak.empty()) return breakFormation();
    if (ai.skillPursuitTarget) return sweepCast();
    if (ai.hitAndRun && modConst->HIT_AND_RUN_NEW == 1) return returnAfterHit(ai.hitAndRunActor);
    if (ai.bonusAttacks) return retarget();
    if (!ai.counterJointStrike.helperIds.empty()) return jointStrike(ai.counterJointStrike);
    if (!ai.counterJointCast.helperIds.empty()) return jointCast(ai.counterJointCast, true);
    if (!ai.supportSkill.empty()) return supportSkill();
    close();
}

void ActionSequence::stopAtOnce() {
    BattleControler::ClearGain();
    ai.flag30Triggered = 0;
    ai.moveAttackCount = 0;
    control.selectedGood = nullptr;
    BattleActor::clearMoveList();
    if (!guideHolds()) returnToEvents();
}

void ActionSequence::close() {
    const bool skillsQueued = queueAfterActionSkills();
    // The effect has to stand first: with `skillsQueued` in front, the || would skip the call
    // whenever skills were queued.
    const bool moreToDo = queueAfterActionEffect() || skillsQueued;
    if (history->cur_actor) history->cur_actor->action.controlledFlag = 0;
    if (!moreToDo) control.SetActionfinish();
    // Both queueing calls above read history->cur_actor, so the saved general may come back only
    // after them. The exchange empties savedActor, so a second close() does not restore him again.
    if (ai.savedActor) history->cur_actor = ai.actor = std::exchange(ai.savedActor, nullptr);
    ai.moveAttackCount = ai.attackAfterSkill = 0;

    BattleControler::ClearGain();
    // These two are not over yet: the events state finishes them.
    const SkillAttr* skill = control.selectedSkill;
    if (skill && skill->seid != SkillKind::StraightPush && skill->seid != SkillKind::PiercingLine)
        control.selectedSkill = nullptr;
    control.selectedGood = nullptr;
    BattleActor::clearMoveList();
    if (!guideHolds() && !moreToDo) returnToEvents();
}

// close() is reached again once the queued skills have been cast. The mark on the turn stops them
// from being queued a second time; it is set only if there was something to queue.
bool ActionSequence::queueAfterActionSkills() {
    HistoryActor* general = history->cur_actor;
    if (!general || general->turn.afterActionSkillsQueued != 0) return false;
    std::vector<int32_t> seids = triggeredSkillSeids(*general, TRIGGER_TIME::AfterAction);
    if (seids.empty()) return false;

    ai.afterActionSkillCount += static_cast<int32_t>(seids.size());
    ai.afterActionSkillSeids = std::move(seids);
    general->turn.afterActionSkillsQueued = 1;
    if (general->turn.moveStage == 1) general->turn.moveStage = 2;
    return true;
}

bool ActionSequence::queueAfterActionEffect() {
    constexpr auto kFlag = SEID_EFFECT_FLAG::SpreadBrand;
    constexpr int kKind = static_cast<int>(kFlag);
    if (ai.pendingEffectCounts.contains(kKind) || ai.afterActionEffectCounts.contains(kKind)) return false;
    control.processSeidEffect(history->cur_actor, kFlag, static_cast<int>(TRIGGER_TIME::AfterAction));
    // The call reports nothing itself; an entry that was missing before it and is there now means
    // that the effect was queued.
    return ai.pendingEffectCounts.contains(kKind);
}

void ActionSequence::returnToEvents() {
    // Emptied before it is called, so the callback runs once and may set a new one without losing
    // it.
    if (ai.afterAction) std::exchange(ai.afterAction, nullptr)();
    control.startEvents();
}

bool ActionSequence::guideHolds() const {
    return !script::replayIsPlaying() && presentation::tutorialShows(control.screen);
}

void ActionSequence::show() {
    control.scriptHandler.GenerateScriptListFromAI(ai);
}

void ActionSequence::strike(HistoryActor& striker, const HistoryActor& target, int attackType) {
    ai.GenerateGain_AttackType(&striker, target.x, target.y, attackType);
    show();
}

void ActionSequence::cast(SkillAttr& skill, HistoryActor& caster, const HistoryActor& target, int castType) {
    ai.GenerateGain_SkillType(&skill, &caster, target.x, target.y, castType);
    show();
}

void ActionSequence::aimAttack(const HistoryActor& from, const HistoryActor& target) {
    // Fills ai.actor only if nobody is set; a general who is already there stays, even if he is
    // not `from`.
    if (!ai.actor) ai.actor = history->actor(from.actorId);
    ai.curGain = ai.GetAttackGain(from.x, from.y, target.x, target.y, nullptr, true);
}

void ActionSequence::aimSkill(SkillAttr& skill, HistoryActor& caster, DPoint cell) {
    // An answer to the last cast may have left the opponent as the AI's general.
    ai.actor = &caster;
    ai.curGain = ai.GetSkillGain(&skill, caster.x, caster.y, cell.x, cell.y);
}

void ActionSequence::takeChainBonus(const HistoryActor& striker) {
    if (striker.effects.seid110Value != 0) ai.chainBonus = striker.effects.seid110Value;
}

void ActionSequence::inviteCounter(const HistoryActor& striker) {
    // Works on the gain in place, so it has to follow the strike or cast that made it. A kCertain
    // value leaves the mark as it is and does not clear it.
    if (ai.curGain && striker.effects.seid27Value != kCertain) ai.curGain->counterPossible = 1;
}

void ActionSequence::markDoubleStrike(const HistoryActor& striker) {
    if (striker.effects.seid47Value == kCertain) ai.doubleAttack = 1;
}
