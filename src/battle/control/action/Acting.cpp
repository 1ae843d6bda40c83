/*
 * Runs one planned action, from the plan in ai.curGain to the script that shows it. ActorDoAction
 * fixes who strikes whom, decides the kind of attack, tests pushes, has the AI turn the prediction
 * into the real result, generates the script, and last arms helpers and other follow-ups. The
 * order matters: a pre-emptive strike replaces both the plan and the parties, so target and skill
 * are read after it, and the helpers depend on the real result. State is shared through BattleAI,
 * whose actor is then the pre-emptive striker, while history->cur_actor remains the general whose
 * turn it is.
 */
#include "battle/BattleReplay.h"
#include "battle/control/action/ActionRules.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"

using namespace action;

namespace {

constexpr int kAlways = 100;
/// A skill of this kind is followed by further attacks; the count runs down to 1.
constexpr int kBonusAttacks = 3;
// Neither number includes the acting general.
constexpr int kMostJointStrikers = 9, kMostJointCasters = 8;
constexpr int kJointStrikeLimitValue = 1;

/// Values of ASSAULT_CAN_SKILL, and of ASSAULT_CAN_OWN.
enum PushingAction { kAnyAction, kNoSkills, kOnlySkills };
// Compared directly with the setting, so the order of the enumerators must stay.
enum PushedSide { kAnySide, kOnlySameSide, kOnlyOtherSides };

/// Who does what to whom. After a pre-emptive strike the actor is not the acting general.
struct Parties {
    HistoryActor* actor;
    HistoryActor* target;  ///< null when the action affects nobody
};

void prepareActor(BattleAI& ai, HistoryActor* target) {
    HistoryActor& actor = *ai.actor;
    SearchDragonsCtrl* statistics = SearchDragonsCtrl::getInstance();
    statistics->clearActionHeroHarmActor(actor.actorId + 1);
    statistics->clearActionKillActor(actor.actorId + 1);

    // One set of conditions is checked against the first target, the other against every general
    // affected. This is done for the planner; a pre-emptive striker is not prepared here.
    if (target && actor.effects.superConditionRecord) actor.checkSuperConditionSeid(target, true);
    if (!actor.effects.superConditionRecords2.empty())
        for (const ActionSingleGain& outcome : ai.curGain->gains)
            if (outcome.general) actor.checkSuperConditionSeid2(outcome.general, true);
    if (!actor.effects.seid506List.empty()) actor.seid506Active = 1;
}

/// A target with the pre-emptive strike attacks first, and the action becomes the counter to that.
bool letTargetStrikeFirst(BattleAI& ai, Parties& parties) {
    HistoryActor* target = parties.target;
    ai.preemptiveSwap = 0;
    if (!ai.curGain->counterPossible || !target || target->effects.seid48Value != kAlways || target->GetCurHp() < 1)
        return false;

    // The marks and ai.actor are set before the strike is predicted, and are put back if there is
    // none. On success the old plan is replaced, so nothing taken from it earlier may be used.
    ai.preemptiveSwap = ai.preemptiveSwapRound = 1;
    HistoryActor* planner = std::exchange(ai.actor, target);
    auto strike = ai.GetAttackGain(target->x, target->y, parties.actor->x, parties.actor->y, nullptr, true);
    if (!strike) {
        // The attacker can't be aimed at, so its own action stands.
        ai.actor = planner;
        ai.preemptiveSwap = ai.preemptiveSwapRound = 0;
        return false;
    }
    strike->counterPossible = 1;
    ai.curGain = std::move(strike);
    std::swap(parties.actor, parties.target);
    return true;
}

void decideKind(BattleAI& ai, HistoryActor& actor) {
    const ActionGain& gain = *ai.curGain;
    // Playing a replay must not count the uses again.
    const bool counted = replay.mode != BattleReplay::Mode::Playing;
    if (SkillAttr* skill = gain.skill) {
        if (ai.actor->side == Side::Own)
            SearchDragonsCtrl::getInstance()->skillTimesActor(ai.actor->actorId + 1, skill->skid + 1, 1);
        ai.GenerateSkillType(skill);
        if (counted) actor.SetCurUseSkillNum(actor.GetCurUseSkillNum() + 1);
    } else if (!gain.item) {
        ai.GenerateAttackType();
    } else if (counted) {
        actor.SetCurUseGoodNum(actor.GetCurUseGoodNum() + 1);
    }
}

bool applies(Effect push, int strength, const HistoryActor& target) {
    return strength != 0 && target.effects.flag(SEID_EFFECT_FLAG::EffectImmunity, static_cast<int>(push)) != 1;
}

/// Gives the cell that the charge would throw the target to.
DPoint testCharge(BattleControler& controller, const Parties& parties) {
    const auto [actor, target] = parties;
    DPoint cell;
    // The target's seid443Id also brings on the test, even if the actor has no charge or the
    // target is immune to it. Without a test the cell stays at its default.
    if (applies(Effect::ChargePush, actor->effects.seid116Id, *target) || target->effects.seid443Id != 0)
        controller.needAssault(actor, target, cell.x, cell.y);
    return cell;
}

bool rulesAllowPush(const BattleAI& ai, const HistoryActor& target) {
    const int actions = modConst->ASSAULT_CAN_SKILL, sides = modConst->ASSAULT_CAN_OWN;
    // A counter can push under kOnlyOtherSides alone.
    if (sides != kOnlyOtherSides && ai.getAttackType() == AttackType::Counter) return false;
    // Under kNoSkills an action with a skill yields kOnlySkills, which differs, so it cannot push.
    return (actions == kAnyAction || actions == (ai.curGain->skill ? kOnlySkills : kNoSkills)) &&
           (sides == kAnySide || sides == (target.side == ai.actor->side ? kOnlySameSide : kOnlyOtherSides));
}

/// Arms the marks only: the cells are worked out again once the action has been shown. True when any push was tested.
bool testOtherPushes(BattleControler& controller, const Parties& parties) {
    const auto [actor, target] = parties;
    if (!rulesAllowPush(controller.ai, *target)) return false;

    const ActorEffects& effects = actor->effects;
    const bool burst = applies(Effect::Burst, effects.seid462Id, *target);
    const bool breakThrough = applies(Effect::BreakThrough, effects.seid464Id, *target);
    const bool drag = applies(Effect::Drag, effects.seid463Id, *target);
    const bool longCharge = applies(Effect::LongCharge, effects.seid552Value0, *target);
    DPoint own, other;
    if (burst) controller.needBurstAttack(actor, target, own.x, own.y, other.x, other.y);
    if (breakThrough) controller.needAssaultArray(actor, target, own.x, own.y);
    if (drag) controller.needDragAttack(actor, target, own.x, own.y, other.x, other.y);
    if (longCharge) controller.needAssaultTotal(actor, target, other.x, other.y);
    // The answer tells that a test was made, not that a push will happen.
    return burst || breakThrough || drag || longCharge;
}

void armHitAndRunAndChain(BattleAI& ai, const HistoryActor& actor) {
    HistoryActor* acting = history->cur_actor;
    if (actor.effects.seid465Id != 0) {
        ai.hitAndRun = 1;
        // The effect may be that of a pre-emptive striker, but the general recorded is the one
        // whose turn it is.
        ai.hitAndRunActor = acting;
    }
    if (acting->effects.seid417Value != 0) acting->action.pendingActionFlag = 0;
}

bool joinsStrike(HistoryActor* helper, DPoint aim) {
    if (helper->effects.seid114Id == 0) return false;
    const int* limit = effectValues(helper->effects.seid114Id).find(kJointStrikeLimitValue);
    // Without a limit value the helper may join any number of times; with a limit of 2 the third
    // use is refused.
    return (!limit || helper->counters.jointStrikeUses < *limit) && mayStrike(*helper) &&
           reaches(field::attackArea(helper), helper, aim);
}

bool joinsCast(HistoryActor* helper, DPoint aim) {
    if (helper->battleState != Presence::OnField || helper->effects.seid307Id == 0) return false;
    const SkillAttr* skill = skillOfEffect(helper->effects.seid307Id, 0);
    if (!skill) return false;
    const HitType& range = qvData->atkSe[skill->atkid];
    // Such a range needs no reach test, so only the caster's own condition counts.
    if (range.count == field::kAnywhere) return mayCast(*helper) && helper->GetCurHp() > 0;
    return hasWits(*helper) && reaches(range, helper, aim);
}

void gatherHelpers(BattleAI& ai, const HistoryActor& target, DPoint aim) {
    const auto gather = [&](JointAction& joint, std::initializer_list<Side> sides, int room, auto joins) {
        // Helpers who have been chosen already stay, along with their target.
        if (!joint.helperIds.empty()) return;
        joint.targetId = target.actorId;
        // The sides fill the room in the order given: 6 willing generals of Own leave 3 of the 9
        // places for Friend.
        for (const Side side : sides)
            for (HistoryActor* helper : history->sideList(side))
                if (helper != ai.actor && std::ssize(joint.helperIds) < room && joins(helper, aim))
                    joint.helperIds.push_back(helper->actorId);
    };
    const Side side = ai.actor->side;
    if (side == Side::Enemy)
        gather(ai.jointStrike, {Side::Enemy}, kMostJointStrikers, joinsStrike);
    else
        gather(ai.jointStrike, {Side::Own, Side::Friend}, kMostJointStrikers, joinsStrike);
    // Friend generals get no joint cast; INT32_MAX in effect lifts the limit.
    if (side != Side::Friend)
        gather(ai.jointCast, {side}, modConst->FASHUZHUIJI == 1 ? INT32_MAX : kMostJointCasters, joinsCast);
}

void armFollowUps(BattleAI& ai, const HistoryActor* target, DPoint chargeCell) {
    ActionGain& gain = *ai.curGain;
    if (ai.actor->effects.seid416Value != 0 && !gain.skill) ai.followUpSkill = 1;
    if (gain.skill && gain.skill->enable_to_back) gain.counterPossible = 1;

    // Helpers are called only if the target survives: 30 HP with a change of -30 leaves 0, which
    // is below 1, and ends it here.
    if (!target || !gain.isNormalAttack() || gain.gains.empty() || target->GetCurHp() + gain.gains[0].hpChange < 1)
        return;
    // A thrown target is aimed at in the cell it will land in, since that decides which helpers
    // reach it.
    const bool thrown = ai.chargePushState == 1 && ai.chargePushPlain == 1;
    gatherHelpers(ai, *target, thrown ? chargeCell : field::cellOf(target));
}

}  // namespace

void BattleControler::ActorDoAction() {
    replay.saveScript();
    state = BattleState::RunAction;
    ai.extraAttackCount = ai.chainAttackCount = 0;
    history->cur_actor->turn.killsThisAction = 0;
    if (!ai.curGain) return scriptHandler.GenerateNewOne();

    Parties parties{history->cur_actor, ai.curGain->firstTarget()};
    prepareActor(ai, parties.target);
    if (letTargetStrikeFirst(ai, parties)) enemyPhaseBegun = false;
    // Read after the possible swap: the target may now be the general who planned the action.
    HistoryActor* const target = parties.target;
    SkillAttr* const skill = ai.curGain->skill;
    const bool dash = isOfKind(skill, SkillKind::SecondMove);

    decideKind(ai, *parties.actor);
    if (target) {
        ai.autoSkill = target->TrySkillAuto();
        autoSkillActor = target;
    }
    // The computer repeats its action on each of these choices, which must not grant them again.
    if (isOfKind(skill, SkillKind::BonusAttacks) && ai.bonusAttacks == 0) ai.bonusAttacks = kBonusAttacks;

    // Kept for armFollowUps, which may aim the helpers at it.
    const DPoint chargeCell = target && ai.curGain->isNormalAttack() ? testCharge(*this, parties) : DPoint();
    const bool pushTested = target && !dash && !ai.curGain->item && testOtherPushes(*this, parties);
    if (!dash) armHitAndRunAndChain(ai, *parties.actor);

    // The script is made from the real result, so this has to come first.
    ai.GenerateRealGain();
    scriptHandler.GenerateScriptListFromAI(ai);

    repeatCastSkill = sweepCastSkill = skill;
    // Asked again, as resolving the action may change the outcomes.
    if (const HistoryActor* struck = ai.curGain->firstTarget(); struck && !dash) {
        repeatCastX = struck->x;
        repeatCastY = struck->y;
    }
    if (pushTested) ai.repeatCast = 0;
    // ClearGain has to leave ai.curGain in place, because armFollowUps still reads it.
    ClearGain();
    if (!dash) armFollowUps(ai, target, chargeCell);
}
