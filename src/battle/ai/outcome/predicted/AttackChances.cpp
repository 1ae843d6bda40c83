/*
 * Works out how likely a normal attack is to land and which states and level drops come with it.
 * computeHitChance() sets both chances in result, and the draws that follow raise stateChance to
 * 100 once one of them takes effect, so it has to run before them. In the fields of result, -1
 * stands for a worsening and 1 for a recovery.
 */
#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/ai/outcome/predicted/AttackPrediction.h"
#include "data/ModConst.h"

namespace outcome {

void AttackPrediction::computeHitChance() {
    // A burst of 0 counts as 1, so that the ratio in baseHitChance() has a divisor.
    const int64_t dodge = defenderBurst_ != 0 ? defenderBurst_ : 1;
    int64_t hit = baseHitChance(attackerBurst_, dodge) * (100 + hitModifiers()) / 100;

    const bool hasNotMoved = !BattleActor::moveList.empty() && BattleActor::move_index < 1;
    if (hasNotMoved) hit += actor.effects.seid397Value;
    // This comes before the guard check, so a guarding target can still bring the 100 down to 0.
    if (modConst->PERCENTAGE_HIT && actor.side == Side::Own) hit = 100;
    if (target.effects.seid39Value != 0 && mainJobType_ == JobType::Ranged) {
        if (modConst->HOLD_TO_GUARD == 1)
            result.evadeByEffect = 1;
        else
            hit = 0;
    }

    // A helpless target is hit even if the guard has just set the chance to 0, and a chance above
    // 100 outweighs blindness. Otherwise a blind attacker loses the damage as well as the chance.
    if (hit > 100 || isHelpless(target))
        hit = 100;
    else if (suffers(actor, StateCode::Blind))
        hit = hp = 0;
    result.hitChance = result.stateChance = static_cast<int32_t>(hit);
}

int AttackPrediction::hitModifiers() const {
    const auto evasionOf = [](const NumberList& seids) {
        return sumOfFirstNumbers(seids, Effect::AttackEvasion) + sumOfFirstNumbers(seids, Effect::FullEvasion);
    };
    int sum = actor.effects.hitRateBonus - target.effects.evadeBonus - target.effects.evadeBonus2;
    sum -= evasionOf(actGround.land.seid);
    for (const NumberList* seids : {&timeEffects(), &formationEffects()})
        sum += sumOfFirstNumbers(*seids, Effect::HitRate) - evasionOf(*seids);
    if (target.side == Side::Own && target.missCount != 0)
        sum += target.missCount * modConst->MISS_PERCENT + hitBonusAgainstStates();
    return sum;
}

void AttackPrediction::inflictState(int stateCode) {
    const int immunity = target.effects.stateImmunity;
    if (immunity == stateCode || immunity == StateCode::AllAbnormal) return;
    result.*stateChange(stateCode) = -1;
    result.stateChance = 100;
}

void AttackPrediction::dropLevel(int abilityIndex) {
    if (target.effects.abilityDebuffImmunity == AbilityCode::fromIndex(abilityIndex)) return;
    result.*kLevelChanges[abilityIndex] = -1;
    result.stateChance = 100;
}

/// Every state has its draw, whether or not the attacker can inflict it.
void AttackPrediction::drawStates() {
    const ActorEffects& effects = actor.effects;
    const std::pair<int, int> chances[] = {
        {StateCode::Coma, effects.inflictChance936},        {StateCode::Blind, effects.inflictChance931},
        {StateCode::Confusion, effects.inflictChance932},   {StateCode::Poison, effects.inflictChance933},
        {StateCode::Paralysis, effects.inflictChance934},   {StateCode::SpellSeal, effects.inflictChance935},
        {StateCode::HealReversal, effects.inflictChance937}};
    // The roll stands first in the condition, so a random number is used up even if the target
    // already suffers from the state.
    for (const auto& [state, chance] : chances)
        if (rollPercent() < chance && !suffers(target, state)) inflictState(state);

    // Any blow wakes a general.
    if (suffers(target, StateCode::Coma)) {
        result.comaChange = 1;
        result.stateChance = 100;
    }
}

void AttackPrediction::drawLevelDrops() {
    // Unlike in drawStates(), total immunity skips the rolls too.
    if (target.effects.abilityDebuffImmunity == AbilityCode::All) return;
    const ActorEffects& effects = actor.effects;
    const int chances[] = {effects.inflictChance951, effects.inflictChance952, effects.inflictChance953,
                           effects.inflictChance954, effects.inflictChance955, effects.inflictChance956};
    for (int index = 0; index < std::ssize(chances); ++index)
        if (rollPercent() < chances[index]) dropLevel(index);
}

void AttackPrediction::drawRandomState() {
    constexpr int kChoices = StateCode::SpellSeal - StateCode::Confusion + 1;
    // The value widens the choice from Confusion upwards: 2 picks between the first two codes, and
    // anything above kChoices picks among them all.
    const int choices = std::min(actor.effects.seid156Value, kChoices);
    if (choices > 0 && target.effects.stateImmunity != StateCode::AllAbnormal)
        inflictState(StateCode::Confusion + engine::Random::below(choices));
}

void AttackPrediction::drawRandomLevelDrops() {
    constexpr int kDropChance = 20;
    std::array<bool, AbilityIndex::kCount> picked{};
    // The count is capped because the loop redraws indices already picked; with more than kCount
    // to find, it would never end.
    for (int left = std::min<int>(actor.effects.seid163Value, AbilityIndex::kCount); left > 0;) {
        const int index = engine::Random::below(AbilityIndex::kCount);
        if (picked[index]) continue;
        picked[index] = true;
        --left;
        if (target.effects.abilityDebuffImmunity != AbilityCode::All && rollPercent() < kDropChance) dropLevel(index);
    }
}

}  // namespace outcome
