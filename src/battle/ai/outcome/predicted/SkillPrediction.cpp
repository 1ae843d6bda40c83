/*
 * Predicts what one skill does to one target and what it costs the caster. compute runs the steps
 * in a fixed order: abilities and power, the effects of the skill's kind, corrections for
 * surroundings, jobs and weather, then the chances, and last the cuts and caps on damage. Its
 * steps pass data on through result, where hp is another name for the HP change, and through the
 * caller's gain.
 */
#include "battle/ai/outcome/predicted/SkillPrediction.h"

#include <algorithm>

#include "battle/ai/outcome/Calculators.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"

// The prediction is a temporary, so the engagement of the two generals ends with this statement.
// The answer comes back by value, but gain is written to directly.
ActionSingleGain CalcSkillSingleGain(HistoryActor* caster, HistoryActor* target, SkillAttr* skill, ActionGain* gain) {
    return outcome::SkillPrediction(*caster, *target, *skill, *gain).compute();
}

namespace outcome {

SkillPrediction::SkillPrediction(HistoryActor& caster, HistoryActor& affected, const SkillAttr& cast,
                                 ActionGain& action)
    : Prediction(caster, affected, action, SourceKind::Skill), skill_(cast) {}

ActionSingleGain SkillPrediction::compute() {
    measureAbilities();
    computePower();
    // Must precede applyKind, where money payment and failed summons change the cost.
    // DesperateStrike is paid in HP.
    gain.mpCost = skill_.seid == SkillKind::DesperateStrike ? 0 : skill_.costFor(actor);

    // Set before applyKind so that a randomly drawn skill can put its own in place.
    result.magicId = skill_.skill_act - 1;
    setHpChange();
    applyKind();
    applyExtraEffects();

    applyNeighbourConditions();
    applySurroundBonus();
    if (actor.effects.seid362Value != 0) result.sureHit = 1;
    wakeFromComa();
    applyJobMatchup();
    applyWeatherBlock();

    // Has to follow the kinds and the seid362 check, which may set sureHit.
    computeChances();
    applyFixedDamage(hp, skill_, actor);
    helpAlly();
    // Comes after helpAlly so that neither it nor a target's defence lowers the chance of these
    // two kinds.
    if (skill_.seid == SkillKind::Link || skill_.seid == SkillKind::EffectsOnWeaker) result.hitChance = 100;
    // helpAlly writes the table's mark unscaled, so a mark above 100 is cut here.
    result.hitChance = std::clamp(result.hitChance, 0, 100);

    applyContinuousAttack();
    cutByCells(distance(actor, target), target.effects.seid489Value1B, target.effects.seid489Value2B);
    cutByCells(movedDistance(), target.effects.seid490Value1B, target.effects.seid490Value2B);
    capCertainDeath(hp, skill_);
    // Placed after the cuts and the cap so that it works with the hp they leave.
    drainHp(actor.effects.seid520Value);
    show();
    return result;
}

void SkillPrediction::wakeFromComa() {
    // A coma that this very skill inflicts is left alone, and so is one on the caster's own side.
    // Under the variant rules only a skill that takes HP wakes the target.
    if (!suffers(target, StateCode::Coma) || result.comaChange == -1 || actor.side == target.side) return;
    if (!modConst->EDITION_VARIANT_RULES || hp < 0) result.comaChange = 1;
}

void SkillPrediction::applyJobMatchup() {
    const int percent = GetJobPKHartnum(skill_.skill_type, jobClassOf(target).cid, true);
    // Heals are scaled like damage. Division drops the fraction, so -200 at 120 percent gives
    // -240, but -1 at 90 percent gives 0.
    hp = hp * percent / 100;
    result.mpChange = result.mpChange * percent / 100;
}

void SkillPrediction::applyWeatherBlock() {
    constexpr int kFireSkillType = 900;
    if (skill_.skill_type != kFireSkillType || actor.effects.seid131Value != 0) return;
    if (history->air == Weather::Rain) hp = 0;
    if (history->air == Weather::Rain || history->air == Weather::HeavyRain) result.weatherBlocked = 1;
}

int SkillPrediction::hitModifiers() const {
    int sum = static_cast<uint8_t>(actor.effects.seid35Value);
    sum += sumForSkillType(actGround.land.seid, Effect::SkillAssistHit);
    sum -= sumForSkillType(targetGround.land.seid, Effect::SkillAssistDefence);
    for (const NumberList* seids : {&weatherEffects(), &timeEffects(), &formationEffects()})
        sum += sumForSkillType(*seids, Effect::SkillAssistHit) - sumForSkillType(*seids, Effect::SkillAssistDefence);
    for (const NumberList* seids : {&timeEffects(), &formationEffects()})
        sum -= sumOfFirstNumbers(*seids, Effect::FullEvasion);
    // Help from the own side is not evaded, so the target's evasion and the bonus against states
    // are left out.
    if (actor.side == target.side) return sum;

    const int evasion = target.effects.evadeBonus2 + static_cast<uint8_t>(target.effects.seid37Value) +
                        sumOfFirstNumbers(actGround.land.seid, Effect::FullEvasion);
    return sum - evasion + hitBonusAgainstStates();
}

float SkillPrediction::scaledHitChance() const {
    // The range test needs the codes of formulas 83 to 85 to stay consecutive.
    const bool byBurst = modConst->EDITION_VARIANT_RULES && skill_.seid >= SkillKind::PowerFormula83 &&
                         skill_.seid <= SkillKind::PowerFormula85;
    const int64_t base = byBurst
                             ? baseHitChance(own_.burst, theirs_.burst)
                             : baseHitChance(own_.intelligence + own_.fortune, theirs_.intelligence + theirs_.fortune);
    // The modifiers are percentages of the base, not points: 90 with modifiers of -20 gives 72.
    return std::clamp(static_cast<float>(base) * static_cast<float>(100 + hitModifiers()) / 100.0f, 0.0f, 100.0f);
}

/// A negative mark in the skill table means "always".
void SkillPrediction::computeChances() {
    const float hit = scaledHitChance();
    const auto scaled = [hit](int16_t mark) { return truncateToInt(static_cast<float>(mark) * hit / 100.0f); };
    const auto assisted = [&](int16_t mark) {
        if (mark < 0) return 100;
        // A mark of 80 at a hit chance of 90 gives 72.
        int chance = scaled(mark);
        if (target.effects.seid312Value != 0) chance -= target.getSkillAssistDefenceValue(skill_.skill_type);
        // The floor comes before the caster's assistance, so some chance survives a strong
        // defence: 72 less 80 is 0, and an assistance of 15 then makes 15, not 7.
        chance = std::max(chance, 0);
        if (actor.effects.seid311Value != 0) chance += actor.getSkillAssistHitValue(skill_.skill_type);
        return std::min(chance, 100);
    };
    const auto setAll = [this](int chance) {
        result.hitChance = result.stateChance = result.extraEffectChance = chance;
    };

    const auto extraMark = static_cast<int16_t>(skill_.ex_seid_mark_num);
    result.hitChance = assisted(static_cast<int16_t>(skill_.mark_num));
    result.stateChance = assisted(static_cast<int16_t>(skill_.seid_mark_num));
    // The extra effects are scaled by the hit chance but get neither assistance nor defence.
    result.extraEffectChance = extraMark < 0 ? 100 : scaled(extraMark);
    if (target.effects.seid371Value != 0 && target.SkillMustDefenceCanDefence(&skill_)) setAll(0);
    // Comes last, so a sure hit also beats a target that could otherwise fend off the skill.
    if (result.sureHit == 1) setAll(100);
}

/// Nobody dodges the help of the player's generals, nor an enemy that of its own kind.
void SkillPrediction::helpAlly() {
    const bool ownHelp = actor.side == Side::Own && target.side != Side::Enemy;
    const bool enemyHelp =
        actor.side == Side::Enemy && target.side == Side::Enemy && skill_.seid != SkillKind::DesperateStrike;
    if (!ownHelp && !enemyHelp) return;
    const auto mark = static_cast<int16_t>(skill_.seid_mark_num);
    // Replaces the computed chances with the bare mark, dropping the hit modifiers; the chance of
    // the extra effects stays as it was.
    result.hitChance = result.stateChance = mark < 0 ? 100 : mark;
}

}  // namespace outcome
