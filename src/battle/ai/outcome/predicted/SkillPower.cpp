/*
 * Works out the power of a skill, the signed number from which most damage is taken.
 * measureAbilities must fill own_ and theirs_ first, because the ability difference, the healing
 * kinds and the hit chance all read them. computePower then builds a positive strength from that
 * difference, the level and the bonuses; applyReinforcement turns it negative, and settleSign
 * makes sure that it harms the target unless the target absorbs the skill. The reinforcement is
 * kept in a member since the heals use it as well.
 */
#include <algorithm>

#include "battle/ai/outcome/predicted/SkillPrediction.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"

namespace outcome {
namespace {

/// The percentage that a terrain adaptation puts in place of the job's factor; 0 when it does not help.
int adaptedPercent(const HistoryActor& general, const Ground& ground, int factor) {
    const ActorEffects& effects = general.effects;
    const NumberList* numbers = effectNumbers(general, effects.terrainSeid);
    if (!numbers) return 0;
    // The first number names the land that the general is adapted to; other land gets the
    // anyTerrainEffect percentage.
    const int landCode = (*numbers)[0];
    // The effect is a percentage and the factor is in tenths. Against a factor of 10, an effect of
    // 120 counts as 12 and wins, while 109 counts as 10 and is dropped.
    if (ground.matches(landCode) && effects.terrainEffect / 10 > factor) return effects.terrainEffect;
    if (!ground.isNamed(landCode) && effects.anyTerrainEffect / 10 > factor) return effects.anyTerrainEffect;
    return 0;
}

}  // namespace

// Each side gets its values scaled by terrain in three ways: intelligence and fortune by a raised
// and reduced percentage, the striking and guarding values by an adaptation if there is one, and
// own defence and the target's attack by the plain job factor.
void SkillPrediction::measureAbilities() {
    constexpr int kAttacksOnly = 1;
    const int ownFactor = static_cast<int8_t>(actGround.factorOf(actor));
    const int targetFactor = static_cast<int8_t>(targetGround.factorOf(target));

    // The target's terrain effects, too, go by the land that the skill is cast from.
    const int ownPercent = std::max(actGround.raisedFor(actor, ownFactor * 10) - actGround.reductionBy(target), 0);
    // A factor of 12 makes 120 percent; if nothing raises it and the target takes off 10, an
    // intelligence of 200 becomes 220. The floor of 0 keeps large reductions from turning the
    // value negative.
    own_.intelligence = ownAbility(AbilityIndex::Intelligence) * ownPercent / 100;
    own_.fortune = ownAbility(AbilityIndex::Fortune) * ownPercent / 100;
    const int targetPercent =
        std::max(actGround.raisedFor(target, targetFactor * 10) - actGround.reductionBy(actor), 0);
    theirs_.intelligence = targetAbility(AbilityIndex::Intelligence) * targetPercent / 100;
    theirs_.fortune = targetAbility(AbilityIndex::Fortune) * targetPercent / 100;

    // An adaptation replaces the job's factor and does not add to it: 200 at factor 9 gives 180,
    // but 240 with an adaptation of 120.
    const auto onTerrain = [](int64_t value, int adapted, int factor) {
        return adapted != 0 ? value * adapted / 100 : value * factor / 10;
    };
    const int ownAdapted = adaptedPercent(actor, actGround, ownFactor);
    // The cut comes from the opponent: the target's value lowers this attack, and the actor's
    // value lowers the target's defence below.
    const int64_t attack = ownAbility(AbilityIndex::Power) * (100 - target.effects.seid401Value) / 100;
    own_.attack = onTerrain(attack, ownAdapted, ownFactor);
    own_.burst = onTerrain(ownAbility(AbilityIndex::Burst), ownAdapted, ownFactor);
    own_.defence = ownAbility(AbilityIndex::Defence) * ownFactor / 10;

    const int targetAdapted = adaptedPercent(target, targetGround, targetFactor);
    const int64_t defence = targetAbility(AbilityIndex::Defence) * (100 - actor.effects.seid401Value) / 100;
    theirs_.defence = onTerrain(defence, targetAdapted, targetFactor);
    theirs_.burst = onTerrain(targetAbility(AbilityIndex::Burst), targetAdapted, targetFactor);
    theirs_.attack = targetAbility(AbilityIndex::Power) * targetFactor / 10;

    // These two swaps must stay last, as they compare values already scaled by terrain. The new
    // intelligence also counts for healing and for the hit chance.
    if (actor.effects.seid459Id != 0 && actor.lasting.seid459Value != kAttacksOnly)
        own_.intelligence = std::max(own_.intelligence, own_.attack);
    if (actor.effects.seid460Id != 0 && actor.lasting.seid460Value != kAttacksOnly)
        theirs_.intelligence = std::min(theirs_.intelligence, theirs_.defence);
}

int32_t SkillPrediction::abilityDifference() const {
    // Strength weighs 60 percent and the second pair 40: an attack edge of 100 and a burst edge of
    // 50 give 60 + 20 = 80.
    const auto withStrength = [this](int64_t edge) { return (own_.attack - theirs_.defence) * 6 / 10 + edge * 4 / 10; };
    int64_t difference = own_.intelligence - theirs_.intelligence;
    switch (skill_.seid) {
        case SkillKind::PowerFormula83: difference = withStrength(own_.burst - theirs_.burst); break;
        case SkillKind::PowerFormula84: difference = withStrength(own_.fortune - theirs_.fortune); break;
        case SkillKind::PowerFormula85: difference = withStrength(own_.defence - theirs_.attack); break;
        // This formula and the three after it use one value of the caster and ignore the target's
        // abilities.
        case SkillKind::PowerFormula99: difference = own_.attack; break;
        case SkillKind::PowerFormula123: difference = own_.defence; break;
        case SkillKind::PowerFormula124: difference = own_.fortune; break;
        case SkillKind::PowerFormula125: difference = own_.burst; break;
        default: break;
    }
    return static_cast<int32_t>(difference);
}

// An item gets neither the flat damage nor the distance bonus, but the bonus for the actor's
// states still counts.
int64_t SkillPrediction::flatBonus() {
    int64_t flat = 0;
    if (!gain.item) {
        flat = boostedFlatDamage(actor.effects.seid408Value + abilityShares(actor.effects.seid561Map, actor));
        flat += flatDistanceDamage();
    }
    return flat + largestStateBonus(actor, actor.effects.seid502);
}

int SkillPrediction::sumForSkillType(const NumberList& seids, Effect type) const {
    int sum = 0;
    forEachOfType(seids, type, [&](const NumberList& pairs) {
        // The numbers are pairs of skill type and percentage, and only the first fitting pair of
        // an effect counts. If a pair for any type with 10 stands before one for this type with
        // 20, the effect adds 10.
        for (int i = 0; i < pairs.size(); i += 2) {
            if (pairs[i] != kAnySkillType && pairs[i] != skill_.skill_type) continue;
            sum += pairs[i + 1];
            break;
        }
    });
    return sum;
}

void SkillPrediction::computePower() {
    constexpr int kBasePower = 25, kLastDamageStep = 10;
    // A difference of 300 at level 30 gives 100 + 30 + 25 = 155. A weaker caster has a negative
    // difference, which lowers the sum.
    power_ = abilityDifference() / 3 + actor.GetActorLv() + kBasePower;
    power_ += flatBonus();
    addPercent(power_, movementBonus());
    if (modConst->EDITION_VARIANT_RULES) {
        // Step 3 raises 155 to 201, and a step outside 0 to 10 changes nothing.
        const int step = history->peekVar(Var::SkillDamageStep);
        if (step >= 0 && step <= kLastDamageStep) power_ = (step * 10 + 100) * power_ / 100;
    }
    addPercent(power_, jobDamageBonus() - jobDamageCut());
    applyReinforcement();
    settleSign();
}

void SkillPrediction::applyReinforcement() {
    constexpr int kFireSkill = 0, kWindSkill = 2;
    if (actor.effects.seid303Id != 0) {
        reinforcement_ = actor.getSkillReinforce(skill_.skill_type);
        // Resistance eats only into the general's own reinforcement, down to 0. What land,
        // weather, time and formation give is added afterwards and escapes it.
        for (const auto& [type, percent] : flagValues(target, Flag::ResistSkillReinforce))
            if (skill_.skill_type == kAnySkillType || type == skill_.skill_type || type == kAnySkillType)
                reinforcement_ = std::max(reinforcement_ - percent, 0);
    }
    reinforcement_ += sumForSkillType(actGround.land.seid, Effect::SkillReinforce);
    // The caster's land strengthens the skill, while the target's land weakens it.
    int resistance = sumForSkillType(targetGround.land.seid, Effect::SkillWeaken);
    for (const NumberList* seids : {&weatherEffects(), &timeEffects(), &formationEffects()}) {
        reinforcement_ += sumForSkillType(*seids, Effect::SkillReinforce);
        resistance += sumForSkillType(*seids, Effect::SkillWeaken);
    }

    const int cut = static_cast<uint8_t>(target.effects.seid42Value);
    // A power of 200 with a cut of 10, a reinforcement of 30 and no resistance becomes -240. If
    // cut and resistance outweigh the rest the result turns positive, which settleSign corrects.
    power_ = -power_ * (100 - cut + reinforcement_ - resistance) / 100;
    if (skill_.type == kFireSkill) power_ = (actor.effects.seid30Value + 100) * power_ / 100;
    if (skill_.type == kWindSkill) power_ = (actor.effects.seid31Value + 100) * power_ / 100;
}

// Without absorption a skill keeps a power of at least one point against the target. With it the
// same amount turns positive, so that the ordinary HP formula heals.
void SkillPrediction::settleSign() {
    constexpr int kAbsorbs = 200;
    const bool absorbed = modConst->EDITION_VARIANT_RULES && target.effects.seid304Id != 0 &&
                          target.getSkillWeaken(skill_.skill_type) == kAbsorbs;
    if (!absorbed)
        power_ = std::min<int64_t>(power_, -1);
    else if (power_ < 0)
        power_ = -power_;
}

}  // namespace outcome
