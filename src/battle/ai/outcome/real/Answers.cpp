/*
 * Decides how a struck general answers and whether the attacker may strike again. Reflected damage
 * builds up in reflected_, while states and lowered levels thrown back at the attacker become
 * outcomes of their own. Further strikes are not carried out here: the methods leave marks and
 * targets on the AI object, such as killRepeatPending, reflectPending and superCounterTarget. The
 * flags answeredWithStates_ and bounceTried_ keep several hits of one resolution from setting off
 * the same answer twice.
 */
#include <algorithm>
#include <span>

#include "battle/ai/outcome/real/Resolution.h"
#include "data/ModConst.h"

using namespace outcome;

namespace {

bool isAnswerKind(int attackType) {
    return attackType & (AttackType::Counter | AttackType::Riposte);
}

// The cell is passed separately because the reach may be measured from a place other than the
// general's own.
int livingOpponentsInReach(HistoryActor& general, DPoint from) {
    int count = 0;
    forEachCell(qvData->hitType(general.getAttackAreaId()), from, [&](int x, int y) {
        const HistoryActor* opponent = history->FindOppoActorPosition(&general, x, y);
        if (opponent && opponent->GetCurHp() > 0) ++count;
    });
    return count;
}

/// Type 565: a percentage of the damage, limited by one of the attacker's own values.
int64_t abilityReflection(const HistoryActor& target, HistoryActor& attacker, int64_t hpChange) {
    enum Number { kPercent = 1, kAbility, kAbilityPercent, kCap };
    const auto number = [&](Number index) { return target.effects.flag(Flag::AbilityReflection, index); };
    // For a hit of -500 at 40 percent the amount is 200. If the attacker's value is 300 and counts
    // at 50 percent, the limit is 150, and a cap of 120 lowers it further, so 120 is thrown back.
    const int64_t amount = -hpChange * number(kPercent) / 100;
    // Without a percentage for the ability there is no limit at all, and the cap is not looked at
    // either.
    if (number(kAbilityPercent) <= 0) return amount;
    int64_t limit = valueOf(attacker, number(kAbility)) * number(kAbilityPercent) / 100;
    if (number(kCap) > 0) limit = std::min<int64_t>(limit, number(kCap));
    return limit >= 0 ? std::min(amount, limit) : amount;
}

/// Types 387 and 388: which pieces (1 weapon, 2 coat, 3 both), then the experience they lose.
void wear(const NumberList& numbers, const HistoryActor& owner, int32_t& weaponLoss, int32_t& armourLoss) {
    constexpr int kWeapon = 1, kCoat = 2, kBoth = 3;
    const auto hits = [&](int piece) { return numbers[0] == piece || numbers[0] == kBoth; };
    // Losses are stored as negative numbers. One that is already set stays, so a second effect
    // neither adds to it nor replaces it.
    if (hits(kWeapon) && owner.weapon.isNormalGood() && weaponLoss >= 0) weaponLoss = -numbers[1];
    if (hits(kCoat) && owner.coat.isNormalGood() && armourLoss >= 0) armourLoss = -numbers[1];
}

}  // namespace

// Moves negative changes from the hit to a new outcome for the attacker. The target is relieved of
// them even when the hit is lethal, but then nothing is thrown back.
void BattleAI::BounceAbnormalAttack(ActionGain* gain, HistoryActor* attacker, ActionSingleGain* hit) {
    constexpr int kStates = 1, kLowerings = 2, kBoth = 3;
    const int mode = hit->general->effects.seid380Value;
    ActionSingleGain bounced(attacker);
    bool any = false;
    const auto bounce = [&](std::span<const Change> changes) {
        for (const Change change : changes) {
            if (hit->*change >= 0) continue;
            hit->*change = 0;
            bounced.*change = -1;
            any = true;
        }
    };
    if (mode == kLowerings || mode == kBoth) bounce(kLevelChanges);
    if (mode == kStates || mode == kBoth) bounce(kStateChanges);
    if (!any || isLethal(*hit)) return;
    // What is thrown back must not fail a second roll, hence both chances are 100.
    bounced.hitChance = bounced.stateChance = 100;
    gain->gains.add(bounced);
}

void BattleAI::GenerateMultiRoundAttack() {
    if (attackType == AttackType::SuperCounter || !curGain->firstTarget()) return;
    const ActionSingleGain& first = curGain->gains[0];
    const ActorEffects& effects = actor->effects;

    // With an extra hit, the strikes are judged together: -120 and -100 against 200 HP leave -20
    // and count as felling, though neither would do so alone. Otherwise the first outcome decides.
    auto change = static_cast<int32_t>(first.hpChange);
    for (int i = 1; first.extraHit != 0 && i < curGain->gains.size(); ++i)
        change += static_cast<int32_t>(curGain->gains[i].hpChange);
    const bool fells = change + first.general->GetCurHp() <= 0;
    // Assigned in both cases, so a target that survives also clears a mark left from before.
    // Ripostes are barred here, but not from the repeat below.
    if (effects.seid439Value != 0 && !isAnswerKind(attackType)) killChasePending = fells;
    if (effects.seid29Value != 0 && !(attackType & AttackType::Counter) && !first.magicAtCell)
        killRepeatPending = fells;

    // More than one living opponent has to be in reach, so that somebody besides the present
    // target can be struck.
    if (effects.seid109Value != 0 && !isAnswerKind(attackType) && actor->action.pendingActionFlag == 0 &&
        !curGain->item &&
        livingOpponentsInReach(*actor, cellOf(history->cur_actor ? *history->cur_actor : *actor)) > 1) {
        attackAroundPending = 1;
        attackAroundTarget = first.general;
    }

    // Formation breaking ends with a target that stays on its feet.
    constexpr int kTargetKey = 1, kUnconditionalKey = 0;
    // A missing key reads as 0 and is not inserted into the map.
    const auto valueAt = [](const IntMap& map, int key) { return map.contains(key) ? map.at(key) : 0; };
    if (!effects.seid533Map.empty() && actor->action.repeatAttackFlag == 0 &&
        valueAt(formationBreak, kTargetKey) == first.general->actorId &&
        valueAt(effects.seid533Map, kUnconditionalKey) <= 0 && !isLethal(first))
        formationBreak.clear();
}

// Counts damaging hits for each opponent, with attacks and skills apart. With a limit of 3 the
// count runs 1, 2, 3 and then stays at 3.
void BattleAI::handleSingleContinuousAttackTime(ActionSingleGain* hit) {
    const NumberList* numbers = effectNumbers(*actor, actor->effects.seid482Id);
    if (!numbers || !hit->general || hit->hpChange >= 0) return;
    if (!appliesTo((*numbers)[0], hit->sourceKind) || !areOpposing(*actor, *hit->general)) return;
    auto& counts = actor->counters.continuousAttacks[hit->general->actorId];
    if (hit->sourceKind != SourceKind::Attack && hit->sourceKind != SourceKind::Skill) return;
    // Attack takes index 0, so the position of Skill depends on the order of the two enumerators.
    int32_t& count = counts[hit->sourceKind - SourceKind::Attack];
    count = std::min(count + 1, (*numbers)[2]);
}

namespace outcome {

void Resolution::reflectDamage(Hit& hit) {
    constexpr int kAttacksOnly = 1, kSkillsOnly = 2, kReflectsSkills = 1;
    HistoryActor& target = *hit.general;
    const ActorEffects& effects = target.effects;

    if (const NumberList* numbers = effectNumbers(target, effects.seid183Id)) {
        // A hit of -600 at 50 percent gives 300. If the effect has a third number of 200, 200 is
        // added instead.
        const int64_t amount = -hit.hpChange * effects.seid183Value / 100;
        const bool capped = numbers->size() > 2 && std::abs(amount) > (*numbers)[2];
        reflected_ += capped ? (*numbers)[2] : static_cast<int32_t>(amount);
    }
    // This kind replaces whatever has been reflected so far.
    const int mode = effects.flag(Flag::AbilityReflection);
    // Mode 1 leaves out skills and mode 2 leaves out attacks; other positive modes apply to both.
    if (mode > 0 && mode != (skill ? kAttacksOnly : kSkillsOnly))
        reflected_ = static_cast<int32_t>(abilityReflection(target, actor, hit.hpChange));

    if (effects.seid484Id != 0 && skill && hit.sourceKind == SourceKind::Skill) {
        const int named = effects.seid484Value0;
        target.action.seid484SkillMatch = named == skill->skill_type || named == kAnySkillType;
        // The memo only remembers the skill; what is thrown back depends on the mode alone.
        if (named == kReflectsSkills) reflected_ -= static_cast<int32_t>(hit.hpChange * effects.seid484Value1 / 100);
    }
    // A positive hpChange, which is healing, yields negative amounts above. They must not turn
    // into a reflection that heals.
    reflected_ = std::max(reflected_, 0);
    if (effects.seid183Id != 0 || effects.seid484Id != 0 || mode > 0) ai.reflectPending = 1;
}

/// The answer joins the outcomes, and is rolled when its turn comes.
void Resolution::answerWithStates(Hit& hit) {
    if (hit.hpChange >= 0 || answeredWithStates_ || isLethal(hit)) return;
    Hit answer(&actor);
    for (const auto& [state, terms] : hit.general->effects.seid512Map) {
        if (!StateCode::isAbnormal(state) && state != StateCode::Buff21) continue;
        // Buff21 has no field among the ordinary state changes and is passed through
        // state957Change.
        answer.*(state == StateCode::Buff21 ? &Hit::state957Change : stateChange(state)) = -1;
        answer.stateChance = terms.first;
        answeredWithStates_ = true;
    }
    answer.hitChance = 100;
    if (answeredWithStates_) gain.gains.add(answer);
}

void Resolution::bounceChanges(Hit& hit) {
    if (hit.general->effects.seid380Value == 0 || !gain.isNormalAttack() || bounceTried_) return;
    // Set before the test for ranged attackers, so the one attempt is used up even if nothing is
    // bounced.
    bounceTried_ = true;
    if (!modConst->EDITION_ALTERNATIVE_RULES || jobClassOf(actor).jobTypes[0] != JobType::Ranged)
        ai.BounceAbnormalAttack(&gain, &actor, &hit);
}

void Resolution::countAttackTaken(Hit& hit) {
    HistoryActor& target = *hit.general;
    const NumberList* numbers = effectNumbers(target, target.effects.seid383Id);
    if (!numbers || !gain.isNormalAttack() || target.getGroup() == actor.getGroup()) return;
    // An attack counts only in the phase of the attacker's own camp; friends and the player's
    // generals are treated alike.
    if ((actor.side == Side::Enemy) != (history->getCurActionSide() == Side::Enemy)) return;
    const int limit = (*numbers)[0];
    // A limit of 0 means that counting never stops.
    if (limit == 0 || target.counters.countedAttacks < limit) ++target.counters.countedAttacks;
}

// Works both ways: the attacker's effect wears the target's equipment and is noted on the hit, the
// target's effect wears the attacker's and is noted on the gain.
void Resolution::wearEquipment(Hit& hit) {
    if (!gain.isNormalAttack() || hit.hitChance <= 0) return;
    const HistoryActor& target = *hit.general;
    if (const NumberList* numbers = effectNumbers(actor, actor.effects.seid387Id))
        wear(*numbers, target, hit.weaponExpLoss, hit.armourExpLoss);
    if (const NumberList* numbers = effectNumbers(target, target.effects.seid388Id))
        wear(*numbers, actor, gain.weaponExpLoss, gain.armourExpLoss);
}

void Resolution::requestSuperCounter(Hit& hit) {
    const HistoryActor& target = *hit.general;
    const bool answers = (hit.sourceKind == SourceKind::Attack && target.effects.seid524Flag0) ||
                         (hit.sourceKind == SourceKind::Skill && target.effects.seid524Flag1);
    // The target must still be found on its cell as an opponent. Its id is stored plus one.
    if (answers && areOpposing(actor, target) && history->FindOppoActorPosition(&actor, target.x, target.y))
        ai.superCounterTarget = target.actorId + 1;
}

}  // namespace outcome
