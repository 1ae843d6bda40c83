/*
 * Resolves a counter attack and the blows that may answer it. First it is settled who counters
 * whom, then the counter is struck, and what can come of it (helpers, support, a second strike) is
 * left as marks in `ai` for later ticks to serve. Reflection and helpers read the damage from
 * ai.curGain, so they must run after the strike and before a second strike is aimed, which
 * replaces the gain. A riposte is the first attacker's answer and can arm a second strike of its
 * own.
 */
#include <algorithm>

#include "battle/control/sequence/ActionSequence.h"
#include "battle/control/sequence/Rules.h"
#include "battle/replay/ChangedPoints.h"
#include "data/ModConst.h"
#include "platform/engine/system/Random.h"

using namespace sequence;

namespace {

constexpr int kMostHelpers = 9;
/// As the mode of a reflection or of a joint action: it also works in a counter attack.
constexpr int kInCounters = 2;

bool isImmune(const HistoryActor& general, Effect push) {
    return general.effects.flag(SEID_EFFECT_FLAG::EffectImmunity, static_cast<int>(push)) == 1;
}

/// Once for each cell of the range that is the aimed one.
void enlist(JointAction& joint, const HistoryActor& helper, const HitType& range, DPoint aimed) {
    const auto times =
        range.count == field::kAnywhere ? 1 : std::ranges::count(cellsInRange(range, field::cellOf(&helper)), aimed);
    // A helper out of range has 0 matches and is not added. With 8 ids in the list and 3 matches,
    // one is added and the limit of 9 stops the rest.
    for (int i = 0; i < times && std::ssize(joint.helperIds) < kMostHelpers; ++i)
        joint.helperIds.push_back(helper.actorId);
}

void aimAt(JointAction& joint, const HistoryActor& victim) {
    // Those who were called against somebody else may not reach this one.
    if (joint.targetId != victim.actorId) joint.helperIds.clear();
    joint.targetId = victim.actorId;
}

void enlistStriker(JointAction& joint, HistoryActor& helper, DPoint aimed) {
    if (helper.effects.seid114Id == 0 || !mayStrike(helper)) return;
    const NumberList& values = effectValues(helper.effects.seid114Id);
    // A list without a third value passes as well; enlistCaster() is stricter and demands the
    // mode.
    if (values.inRange(2) && values[2] != kInCounters) return;
    // With a limit of 2, a helper with 1 use is called and one with 2 is not. jointStrike() raises
    // the number when the helper really strikes.
    if (helper.counters.jointStrikeUses < values[1]) enlist(joint, helper, field::attackArea(&helper), aimed);
}

void enlistCaster(JointAction& joint, const HistoryActor& helper, DPoint aimed) {
    const int seid = helper.effects.seid307Id;
    if (seid == 0 || field::isHidden(&helper) || !hasWits(helper)) return;
    const SkillAttr* skill = skillOfEffect(seid, 0);
    if (!skill || effectValues(seid)[2] != kInCounters) return;
    const HitType& range = qvData->atkSe[skill->atkid];
    // A skill that reaches anywhere needs a living helper who may cast already at this point.
    // Others are enlisted by range alone, and jointCast() tests them when their turn comes.
    if (range.count != field::kAnywhere || (mayCast(helper) && isAlive(&helper))) enlist(joint, helper, range, aimed);
}

}  // namespace

void ActionSequence::counterAttack() {
    HistoryActor* target = firstTarget();
    HistoryActor* acting = history->cur_actor;
    if (isAlive(target)) {
        HistoryActor* counterer = target;
        HistoryActor* victim = ai.actor;
        if (modConst->EDITION_ALTERNATIVE_RULES != 0 && acting && acting->turn.besiegeMark) victim = acting;
        // In round 2 of a preemptive swap the roles are reversed: the acting general counters, and
        // the target of the gain is struck.
        if (ai.preemptiveSwapRound == 2) {
            counterer = acting;
            victim = target;
        }
        if (ai.preemptiveSwapRound != 0) ai.preemptiveSwapRound = ai.pursuitTarget = 0;

        const auto isVictim = [&](const HistoryActor& opponent) { return &opponent == victim; };
        // The counter needs the victim himself within the counterer's attack area. A null victim
        // matches nobody, so he is not dereferenced below.
        if (counterer && findOpponent(*counterer, field::attackArea(counterer), field::cellOf(counterer), isVictim)) {
            ai.skillBackPending = 0;
            const SkillAttr* skill = followUpSkillOf(*counterer);
            // Armed before canStrike() is asked, so a counterer who cannot strike may still answer
            // with his skill.
            if (skill && canAffordAndCast(*counterer, *skill)) armCounterSkill(*counterer);
            if (canStrike(counterer)) strikeBack(*counterer, *victim);
        }
    }
    // By now the gain may be that of the counter attack or of its aimed second strike. Clearing
    // the mark on it keeps the counter from being countered in turn.
    ai.curGain->counterPossible = 0;
}

// The bonus and the push marks have to be in place before the strike is resolved, while the rest
// needs its result. If the strike leaves no target, nothing further is armed.
void ActionSequence::strikeBack(HistoryActor& counterer, HistoryActor& victim) {
    takeChainBonus(counterer);
    armCounterPushes(counterer, victim);
    strike(counterer, victim, AttackType::Counter);
    if (!firstTarget()) return;

    reflectCounter(counterer, victim);
    armCounterHelpers(counterer, victim);
    if (!counterer.effects.seid539Map.empty()) {
        ai.supportCounter[kOwner] = counterer.actorId;
        ai.supportCounter[kTarget] = victim.actorId;
    }
    // The chance and the strike itself are both taken from ai.actor, not from `counterer`, so
    // whoever stands there strikes twice.
    if (rollSecondStrike() && history->cur_actor) {
        ai.pendingCounterRepeat = 1;
        aimAttack(*ai.actor, *history->cur_actor);
    }
}

// Only the marks are wanted here; their own steps move the generals.
void ActionSequence::armCounterPushes(HistoryActor& counterer, HistoryActor& victim) {
    const ActorEffects& effects = counterer.effects;
    DPoint a, b;
    // Unlike the pushes below, this one can also come from the victim's own effect, and no
    // immunity is asked for here.
    if (effects.seid116Id != 0 || victim.effects.seid443Id != 0) control.needAssault(&counterer, &victim);
    if (effects.seid462Id != 0 && !isImmune(victim, Effect::Burst))
        control.needBurstAttack(&counterer, &victim, a.x, a.y, b.x, b.y);
    if (effects.seid463Id != 0 && !isImmune(victim, Effect::Drag))
        control.needDragAttack(&counterer, &victim, a.x, a.y, b.x, b.y);
    if (effects.seid464Id != 0 && !isImmune(victim, Effect::BreakThrough))
        control.needAssaultArray(&counterer, &victim, a.x, a.y);
    if (effects.seid552Value0 != 0 && !isImmune(victim, Effect::LongCharge))
        control.needAssaultTotal(&counterer, &victim, a.x, a.y);
}

void ActionSequence::reflectCounter(HistoryActor& counterer, const HistoryActor& victim) {
    if (victim.effects.seid183Id == 0) return;
    const NumberList& values = effectValues(victim.effects.seid183Id);
    if (values[1] != kInCounters) return;

    int32_t& damage = control.reflectedDamage;
    // hpChange is negative for a loss: -200 at 30 percent gives 60, and a third value of 50 would
    // cap it at 50.
    damage = static_cast<int32_t>(-(ai.curGain->gains[0].hpChange * victim.effects.seid183Value / 100));
    if (values.inRange(2)) damage = std::min(damage, values[2]);
    if (!isAlive(&counterer)) return;
    // At once, where no command of the replay takes it.
    const ChangedPoints struck(counterer);
    // Stops at zero: with 40 HP left, 50 damage sets 0, while with 60 HP it leaves 10.
    if (damage >= counterer.GetCurHp())
        counterer.SetCurHp(0);
    else
        counterer.changeCurHp(-static_cast<int64_t>(damage));
    struck.record();
}

void ActionSequence::armCounterHelpers(HistoryActor& counterer, const HistoryActor& victim) {
    // The strike is resolved but not yet taken off the HP, so the change is added here. With 100
    // HP and a change of -100 nobody is called.
    const bool survives = victim.GetCurHp() + ai.curGain->gains[0].hpChange > 0;
    if (!survives || !ai.curGain->isNormalAttack() || !ai.jointStrike.helperIds.empty()) return;
    const bool pushed = ai.chargePushState == 1 && ai.chargePushPlain == 1;
    const DPoint aimed = pushed ? DPoint(0, 0) : field::cellOf(&victim);

    aimAt(ai.counterJointStrike, victim);
    for (HistoryActor* helper : history->battleActors())
        if (helper != ai.actor && helper->getGroup() == counterer.getGroup())
            enlistStriker(ai.counterJointStrike, *helper, aimed);

    aimAt(ai.counterJointCast, victim);
    // aimAt() comes before this return, so helpers called against another victim are dropped for
    // this side too.
    if (counterer.side == Side::Friend) return;
    for (const HistoryActor* helper : history->sideList(counterer.side))
        if (helper != ai.actor) enlistCaster(ai.counterJointCast, *helper, aimed);
}

// Names the caster explicitly, as followUpSkill() would otherwise take ai.actor, who may be the
// opponent by then.
void ActionSequence::armCounterSkill(HistoryActor& caster) {
    ai.followUpSkill = 1;
    ai.counterSkillCaster = &caster;
    ai.counterSkillByCaster = true;
}

bool ActionSequence::rollSecondStrike() const {
    const int chance = static_cast<uint8_t>(ai.actor->effects.seid435Value);
    // A chance of 30 succeeds on draws 0 to 29, and 0 on none. The draw stands first, so a random
    // number is used up even if BATTLE_INFO_STYLE decides.
    return engine::Random::below(100) < chance || modConst->BATTLE_INFO_STYLE == 1;
}

// The general who attacked first answers the counter attack.
void ActionSequence::riposte() {
    HistoryActor* striker = ai.counterStrikeBackActor;
    // Kept for the second strike, because ai.actor can change when the riposte is resolved.
    // `countered` is read here for the same reason: the strike replaces the gain.
    HistoryActor* target = ai.riposteTarget = ai.actor;
    HistoryActor* countered = firstTarget();
    const bool strikes = striker && target && isAlive(countered) && canStrike(history->cur_actor) &&
                         striker->inAttackArea(target->x, target->y);
    if (strikes) {
        takeChainBonus(*countered);
        strike(*striker, *target, AttackType::Riposte);
    }
    ai.counterStrikeBack = 0;
    if (!countered || !striker) return;

    if (striker->effects.seid416Value != 0) {
        armCounterSkill(*striker);
        ai.counterSkillKeepsCounter = true;
    }
    // Without the first strike, or with a counter in between, the second would be the target's own, at itself.
    if (strikes && rollSecondStrike()) {
        ai.pendingRiposteRepeat = 1;
        aimAttack(*striker, *target);
        // takeFollowUp() asks for a counter before it asks for the repeat, so a mark left here
        // would let the counter in first.
        ai.curGain->counterPossible = 0;
    }
}

void ActionSequence::secondStrike(int32_t& flag, HistoryActor* target) {
    if (ai.actor && isAlive(target)) {
        takeChainBonus(*ai.actor);
        strike(*ai.actor, *target, AttackType::Double);
    }
    // `flag` is the caller's own pending mark in `ai`. It is cleared even without a strike, or
    // this step would come up on each tick.
    flag = 0;
    ai.attackAroundPending = 0;
}
