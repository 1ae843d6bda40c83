/*
 * Stores effects whose outcome is a small map of integers kept under a flag,
 * `effectFlags[flag][key]`. `setFlag` first hands three types to helpers that compare effects as a
 * whole; for other types it looks up a table row, which names the flag and the rule for merging
 * the numbers. Effects of one type share one map, so the rule decides whether a later effect adds
 * to it, competes with it or overwrites it. The result is false, with the maps untouched, for a
 * type that has neither a helper nor a row.
 */
#include "state/HistoryActor.h"
#include "state/general/effects/EffectApplication.h"

namespace {

using Flag = SEID_EFFECT_FLAG;

/// How an effect's numbers (v0, v1, ...) and its id enter the values of its flag.
enum class Rule {
    // A later effect of the same type overwrites the id, so the last one applied is remembered.
    Id,               ///< [0] = id
    AppendId,         ///< [count] = id
    Mark,             ///< [n] = 1
    Copy,             ///< [i] = vi for the first n numbers
    CopyThenId,       ///< the same, and [n] = id
    Sum,              ///< [0] += v0
    SmallestNonZero,  ///< [0] keeps the smallest v0
    LargerPair,       ///< [0] and [1] keep the largest v1 and v2
    MarkKey,          ///< [v0] = 1
    MarkEveryKey,     ///< [vi] = 1
    SumByKey,         ///< [v0] += v1
    LargerByKey,      ///< [v0] keeps the largest v1
    SumForKeys,       ///< [vi] += v0 from i = 1 on
    LargerForKeys,    ///< [vi] keeps the largest v0 from i = 1 on
};

// One row of the table: it sends a type to the map of a flag and says how its numbers are merged
// there.
struct FlagRule {
    Effect type;
    Flag flag;
    Rule rule;
    // Read by Mark as the key to set, and by Copy and CopyThenId as the count of numbers to copy;
    // the other rules ignore it. A Mark row that leaves it out marks key 0.
    int n = 0;
};

// Searched from the top, so the first row of a type is the one used. An effect must bring the
// numbers its rule reads: a Copy or CopyThenId row needs at least n of them, SumByKey two and
// LargerPair three.
constexpr FlagRule kFlagRules[] = {
    {Effect::SplashBoost, Flag::SplashBoost, Rule::Sum},
    {Effect::SplashGuard, Flag::SplashGuard, Rule::Sum},
    {Effect::WeaponKindGuard, Flag::WeaponKindGuard, Rule::SumForKeys},
    {Effect::DeathBlast, Flag::DeathBlast, Rule::AppendId},
    {Effect::DeadlyDamageCut, Flag::DeadlyDamageCut, Rule::Sum},
    {Effect::GeneralDamageCut, Flag::GeneralDamageCut, Rule::Sum},
    {Effect::HpFloorInState, Flag::HpFloorInState, Rule::LargerForKeys},
    {Effect::AroundAttackArea, Flag::AroundAttackArea, Rule::MarkKey},
    {Effect::FlatDamageBoost, Flag::FlatDamageBoost, Rule::Sum},
    {Effect::DeadlyDamageBoost, Flag::DeadlyDamageBoost, Rule::Sum},
    {Effect::GeneralDamageBoost, Flag::GeneralDamageBoost, Rule::Sum},
    {Effect::BestTurnBonusPower, Flag::BestTurnBonusPower, Rule::LargerPair},
    {Effect::BestTurnBonusIntelligence, Flag::BestTurnBonusIntelligence, Rule::LargerPair},
    {Effect::BestTurnBonusExplosion, Flag::BestTurnBonusExplosion, Rule::LargerPair},
    {Effect::AbilityReflection, Flag::AbilityReflection, Rule::Copy, 5},
    {Effect::SkillTypeDamage, Flag::SkillTypeDamage, Rule::SumByKey},
    {Effect::TerrainValue, Flag::TerrainValue, Rule::LargerByKey},
    {Effect::TerrainReduction, Flag::TerrainReduction, Rule::SumByKey},
    {Effect::UnlimitedSweep, Flag::UnlimitedSweep, Rule::Mark, 1},
    {Effect::DamageCap, Flag::DamageCap, Rule::Copy, 1},
    {Effect::VulnerableToStates, Flag::VulnerableToStates, Rule::Mark},
    {Effect::RepeatStrikeCut, Flag::RepeatStrikeCut, Rule::Sum},
    {Effect::EffectImmunity, Flag::EffectImmunity, Rule::MarkEveryKey},
    {Effect::EndKillersTurn, Flag::EndKillersTurn, Rule::Mark},
    {Effect::TransferImmunity, Flag::TransferImmunity, Rule::MarkKey},
    {Effect::TransferTurnBack, Flag::TransferTurnBack, Rule::MarkKey},
    {Effect::RoundPush, Flag::RoundPush, Rule::CopyThenId, 2},
    {Effect::RoundRandomTargets, Flag::RoundRandomTargets, Rule::CopyThenId, 4},
    {Effect::InflictHealingBan, Flag::InflictHealingBan, Rule::Id},
    {Effect::SpreadBrand, Flag::SpreadBrand, Rule::CopyThenId, 1},
    {Effect::BrandImmunity, Flag::BrandImmunity, Rule::Id},
    {Effect::ConversionImmunity, Flag::ConversionImmunity, Rule::Id},
    {Effect::RoundBuff, Flag::RoundBuff, Rule::Id},
    {Effect::CallBack, Flag::CallBack, Rule::Id},
    {Effect::DamageThreshold, Flag::DamageThreshold, Rule::Id},
    {Effect::RoundStrikeA, Flag::RoundStrikeA, Rule::Id},
    {Effect::RoundStrikeB, Flag::RoundStrikeB, Rule::Id},
    {Effect::RoundStrikeC, Flag::RoundStrikeC, Rule::Id},
    {Effect::Rescue, Flag::Rescue, Rule::SmallestNonZero},
    {Effect::RoundMark, Flag::RoundMark, Rule::Id},
    {Effect::ControlImmunity, Flag::ControlImmunity, Rule::Id},
    {Effect::Controller, Flag::Controller, Rule::Id},
    {Effect::RoundStrikeD, Flag::RoundStrikeD, Rule::Id},
    {Effect::RoundStrikeE, Flag::RoundStrikeE, Rule::Id},
    {Effect::ResistDoubleStrikeDamage, Flag::ResistDoubleStrikeDamage, Rule::Sum},
    {Effect::ResistDeadlyDamage, Flag::ResistDeadlyDamage, Rule::Sum},
    {Effect::ResistSkillDamageFactor, Flag::ResistSkillDamageFactor, Rule::Sum},
    {Effect::ResistSkillReinforce, Flag::ResistSkillReinforce, Rule::SumByKey},
    {Effect::ResistGeneralDamage, Flag::ResistGeneralDamage, Rule::Sum},
    {Effect::ResistFlankDamage, Flag::ResistFlankDamage, Rule::Sum},
    {Effect::ResistDamageAura, Flag::ResistDamageAura, Rule::Sum},
    {Effect::ResistTargetStateDamage, Flag::ResistTargetStateDamage, Rule::SumByKey},
    {Effect::ResistDistanceDamage, Flag::ResistDistanceDamage, Rule::SumByKey},
    {Effect::ResistLowHpDamage, Flag::ResistLowHpDamage, Rule::Sum},
    {Effect::ResistHighHpDamage, Flag::ResistHighHpDamage, Rule::Sum},
    {Effect::ResistContinuousAttack, Flag::ResistContinuousAttack, Rule::SumByKey},
    {Effect::ResistSkillDamageBoost, Flag::ResistSkillDamageBoost, Rule::Sum},
    {Effect::ResistStatePercentBonus, Flag::ResistStatePercentBonus, Rule::Sum},
    {Effect::ResistMovementDamage, Flag::ResistMovementDamage, Rule::Sum},
    {Effect::ResistLateAbilityComparison, Flag::ResistLateAbilityComparison, Rule::SumByKey},
    {Effect::ResistLongCharge, Flag::ResistLongCharge, Rule::Sum},
    {Effect::ResistFlatDamageBoost, Flag::ResistFlatDamageBoost, Rule::Sum},
};

// The last effect wins for the numbers it has. One with a single number leaves key 1 as it was:
// {10, 3} followed by {20} gives 20 and 3.
void keepPercentLoss(ActorEffects& effects, const NumberList& v) {
    auto& values = effects.effectFlags[Flag::PercentHpLoss];
    values[0] = v[0];
    if (v.size() >= 2) values[1] = v[1];
}

/// The effect with the highest threshold counts.
void keepExecution(ActorEffects& effects, const NumberList& v) {
    // The first number chooses the kind of strike; a value other than these three stores nothing.
    enum { kAttacks = 1, kSkills = 2, kBoth = 99 };
    const auto keep = [&](Flag flag) {
        // The whole map is replaced, so both numbers come from the same effect. The first effect
        // is stored whatever its threshold, and a tie keeps the earlier one: after {1, 20, 5}, {1,
        // 20, 9} changes nothing, while {1, 30, 2} leaves 30 and 2.
        if (!effects.hasFlag(flag) || effects.flag(flag) < v[1]) effects.effectFlags[flag] = {{0, v[1]}, {1, v[2]}};
    };
    if (v[0] == kAttacks || v[0] == kBoth) keep(Flag::ExecuteByAttack);
    if (v[0] == kSkills || v[0] == kBoth) keep(Flag::ExecuteBySkill);
}

/// The effect with the most uses counts.
void keepEmergencyHeal(ActorEffects& effects, const NumberList& v) {
    // The uses alone decide, and a tie keeps the earlier effect. With 2 uses stored, {30, 50, 2}
    // is dropped and {30, 50, 3} replaces threshold, percentage and uses together, so the three
    // flags describe one effect.
    if (effects.hasFlag(Flag::EmergencyHealUses) && effects.flag(Flag::EmergencyHealUses) >= v[2]) return;
    effects.effectFlags[Flag::EmergencyHealThreshold][0] = v[0];
    effects.effectFlags[Flag::EmergencyHealPercent][0] = v[1];
    effects.effectFlags[Flag::EmergencyHealUses][0] = v[2];
}

}  // namespace

bool EffectApplication::setFlag() {
    // These types weigh one number to decide about others, or write to several flags, which a
    // table row cannot express.
    switch (type_) {
        case Effect::PercentHpLoss: keepPercentLoss(actor_.effects, v_); return true;
        case Effect::Execute: keepExecution(actor_.effects, v_); return true;
        case Effect::EmergencyHeal: keepEmergencyHeal(actor_.effects, v_); return true;
        default: break;
    }

    const auto row = std::ranges::find(kFlagRules, type_, &FlagRule::type);
    // This must come before the map is fetched: `effectFlags[...]` creates a missing entry, and an
    // unhandled type would leave an empty one behind.
    if (row == std::end(kFlagRules)) return false;

    // The first effect of a flag creates its map here, and a missing key starts at 0, which is
    // what the sums build on.
    auto& values = actor_.effects.effectFlags[row->flag];
    switch (row->rule) {
        case Rule::Id: values[0] = seid_; break;
        // The size serves as the next free key, which works because the keys run from 0 without
        // gaps: the third id lands at key 2.
        case Rule::AppendId: values.emplace(static_cast<int>(values.size()), seid_); break;
        case Rule::Mark: values[row->n] = 1; break;
        // The id goes right behind the copied numbers, which the next case then fills in. For
        // RoundPush n is 2, so effect 50 with {4, 7} gives 0: 4, 1: 7, 2: 50.
        case Rule::CopyThenId: values[row->n] = seid_; [[fallthrough]];
        case Rule::Copy:
            for (int i = 0; i < row->n; ++i) values[i] = v_[i];
            break;
        case Rule::Sum: values[0] += v_[0]; break;
        case Rule::SmallestNonZero: keepSmallestNonZero(values[0], v_[0]); break;
        // The first number is not used, and the two keys compete separately, so they can stem from
        // different effects: {1, 2, 5} and then {6, 3, 2} leave 3 and 5.
        case Rule::LargerPair:
            keepLarger(values[0], v_[1]);
            keepLarger(values[1], v_[2]);
            break;
        case Rule::MarkKey: values[v_[0]] = 1; break;
        case Rule::MarkEveryKey:
            for (int key : v_) values[key] = 1;
            break;
        case Rule::SumByKey: values[v_[0]] += v_[1]; break;
        case Rule::LargerByKey: keepLarger(values[v_[0]], v_[1]); break;
        // Here the amount comes first and the keys follow: {10, 3, 5} adds 10 to keys 3 and 5. A
        // key listed twice gets the amount twice.
        case Rule::SumForKeys:
            for (int i = 1; i < v_.size(); ++i) values[v_[i]] += v_[0];
            break;
        // The layout is the same as for SumForKeys, but a repeated key makes no difference.
        case Rule::LargerForKeys:
            for (int i = 1; i < v_.size(); ++i) keepLarger(values[v_[i]], v_[0]);
            break;
    }
    return true;
}
