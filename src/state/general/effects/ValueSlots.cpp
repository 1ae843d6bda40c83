/*
 * Writes effects whose outcome is one number, or a small fixed group of numbers, into fields of
 * the general's `effects` and `lasting`. `fillSingleSlot` covers the types that need just one rule
 * on one field; it finds them in a table through an index computed at compile time.
 * `fillSlotGroup` covers types that touch several fields or combine their numbers in a way of
 * their own. Some fields are written by several types, in part by both methods, so the order in
 * which effects are applied can change the result. Both methods return false for a type that is
 * not theirs and then change nothing.
 */
#include <algorithm>
#include <array>
#include <variant>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/HistoryActor.h"
#include "state/general/effects/EffectApplication.h"

namespace {

/// What an effect does to its slot; "the number" is its first one.
enum class Rule { SetTo1, SetTo100, Add, Last, Larger, SmallestNonZero, KeepId };

using V = EffectValues;
using Slot = std::variant<int8_t V::*, uint8_t V::*, int16_t V::*, int32_t V::*>;

// One row of the table: a type, the rule for its number and the field it goes to.
struct SlotRule {
    Effect type;
    Rule rule;
    // A pointer to a member of one of four integer widths. The variant preserves the width, so the
    // rule is carried out with the limits of the real field.
    Slot slot;
};

// Where types share a slot, their rules meet there. AlwaysPoison sets `inflictChance933` to 100,
// and PoisonChance with 30 brings it down to 30 if applied afterwards; in the reverse order 100
// remains. A field of another width needs its type among the alternatives of `Slot`.
constexpr SlotRule kSlotRules[] = {
    {Effect::ItemShockMove, Rule::SetTo1, &V::seid16Value},
    {Effect::ShockMove, Rule::SetTo1, &V::seid16Value},
    {Effect::ItemFlatStep, Rule::SetTo1, &V::seid17Value},
    {Effect::FlatStep, Rule::SetTo1, &V::seid17Value},
    {Effect::FreeCrossing, Rule::SetTo1, &V::seid379Value},
    {Effect::ExtraSkill, Rule::SetTo1, &V::seid33Value},
    {Effect::ItemSkillMimicry, Rule::SetTo1, &V::seid34Value},
    {Effect::SkillMimicry, Rule::SetTo1, &V::seid34Value},
    {Effect::MpAbsorbsDamage, Rule::SetTo1, &V::seid43Value},
    {Effect::Healer, Rule::SetTo1, &V::seid46Value},
    {Effect::IgnoreWeather, Rule::SetTo1, &V::seid131Value},
    {Effect::IgnoreLandLimit, Rule::SetTo1, &V::seid132Value},
    {Effect::FreeActAgain, Rule::SetTo1, &V::seid270Value},
    {Effect::GrantSkills, Rule::SetTo1, &V::seid306Value},
    {Effect::SkillSureHit, Rule::SetTo1, &V::seid362Value},
    {Effect::AlwaysInstantKill, Rule::SetTo1, &V::seid368Value},
    {Effect::NeverFinishes, Rule::SetTo1, &V::seid369Value},
    {Effect::Untargetable, Rule::SetTo1, &V::seid378Value},
    {Effect::Pursuit, Rule::SetTo1, &V::seid389Value},
    {Effect::PursuitTwin, Rule::SetTo1, &V::seid389Value},
    {Effect::DoomingStrike, Rule::SetTo1, &V::seid395Value},
    {Effect::MoveAfterAction, Rule::SetTo1, &V::seid404Value},
    {Effect::Annihilation, Rule::SetTo1, &V::seid417Value},

    {Effect::ItemCureEachRound, Rule::SetTo100, &V::seid3Value},
    {Effect::CureEachRound, Rule::SetTo100, &V::seid3Value},
    {Effect::AlwaysConfuse, Rule::SetTo100, &V::inflictChance932},
    {Effect::AlwaysPoison, Rule::SetTo100, &V::inflictChance933},
    {Effect::AlwaysParalyse, Rule::SetTo100, &V::inflictChance934},
    {Effect::AlwaysSeal, Rule::SetTo100, &V::inflictChance935},
    {Effect::ItemCounterTheCounter, Rule::SetTo100, &V::seid23Value},
    {Effect::CounterTheCounter, Rule::SetTo100, &V::seid23Value},
    {Effect::ItemAlwaysDeadly, Rule::SetTo100, &V::seid24Value},
    {Effect::AlwaysDeadly, Rule::SetTo100, &V::seid24Value},
    {Effect::ItemNoCounter, Rule::SetTo100, &V::seid27Value},
    {Effect::NoCounter, Rule::SetTo100, &V::seid27Value},
    {Effect::ItemRangedGuard, Rule::SetTo100, &V::seid39Value},
    {Effect::RangedGuard, Rule::SetTo100, &V::seid39Value},
    {Effect::ItemDeadlyGuard, Rule::SetTo100, &V::seid40Value},
    {Effect::ItemDoubleStrikeGuard, Rule::SetTo100, &V::seid41Value},
    {Effect::DoubleStrikeGuard, Rule::SetTo100, &V::seid41Value},
    {Effect::ItemAlwaysDoubleStrike, Rule::SetTo100, &V::seid47Value},
    {Effect::AlwaysDoubleStrike, Rule::SetTo100, &V::seid47Value},
    {Effect::ItemFirstStrike, Rule::SetTo100, &V::seid48Value},
    {Effect::ItemFirstStrikeTwin, Rule::SetTo100, &V::seid48Value},
    {Effect::FirstStrike, Rule::SetTo100, &V::seid48Value},
    {Effect::FullCounter, Rule::SetTo100, &V::seid103Value},
    {Effect::RaisePowerEachRound, Rule::SetTo100, &V::seid246Value},
    {Effect::RaiseIntelligenceEachRound, Rule::SetTo100, &V::seid247Value},
    {Effect::RaiseDefenceEachRound, Rule::SetTo100, &V::seid248Value},
    {Effect::RaiseExplosionEachRound, Rule::SetTo100, &V::seid249Value},
    {Effect::RaiseFortuneEachRound, Rule::SetTo100, &V::seid250Value},
    {Effect::RaiseMovementEachRound, Rule::SetTo100, &V::seid251Value},
    {Effect::RecalcAbility, Rule::SetTo100, &V::recalcAbilityFlag},
    {Effect::MaxAbility, Rule::SetTo100, &V::maxAbilityFlag},
    {Effect::MaxAbilityWithExtra, Rule::SetTo100, &V::maxAbilityFlagNew},

    {Effect::ItemExpEachRound, Rule::Add, &V::seid4Value},
    {Effect::ExpEachRound, Rule::Add, &V::seid4Value},
    {Effect::ItemWeaponExpEachRound, Rule::Add, &V::seid5Value},
    {Effect::WeaponExpEachRound, Rule::Add, &V::seid5Value},
    {Effect::ItemCoatExpEachRound, Rule::Add, &V::seid6Value},
    {Effect::CoatExpEachRound, Rule::Add, &V::seid6Value},
    {Effect::ItemHitRate, Rule::Add, &V::hitRateBonus},
    {Effect::HitRate, Rule::Add, &V::hitRateBonus},
    {Effect::BonusAgainstCavalry, Rule::Add, &V::seid28Value},
    {Effect::ItemRepeatOnKill, Rule::Add, &V::seid29Value},
    {Effect::RepeatOnKill, Rule::Add, &V::seid29Value},
    {Effect::FireSkillDamage, Rule::Add, &V::seid30Value},
    {Effect::WindSkillDamage, Rule::Add, &V::seid31Value},
    {Effect::SkillHitRate, Rule::Add, &V::seid35Value},
    {Effect::ItemAttackEvasion, Rule::Add, &V::evadeBonus},
    {Effect::AttackEvasion, Rule::Add, &V::evadeBonus},
    {Effect::SkillEvasion, Rule::Add, &V::seid37Value},
    {Effect::ItemFullEvasion, Rule::Add, &V::evadeBonus2},
    {Effect::FullEvasion, Rule::Add, &V::evadeBonus2},
    {Effect::SkillDamageCut, Rule::Add, &V::seid42Value},
    {Effect::RangedDamageCut, Rule::Add, &V::seid44Value},
    {Effect::DeadlyChance, Rule::Add, &V::seid434Value},
    {Effect::DoubleStrikeChance, Rule::Add, &V::seid435Value},
    {Effect::AutoTarget, Rule::Add, &V::seid439Value},
    {Effect::DoubleStrikeDamage, Rule::Add, &V::seid110Value},
    {Effect::DeadlyDamage, Rule::Add, &V::seid111Value},
    {Effect::HpDrain, Rule::Add, &V::seid112Value},
    {Effect::AttackFromMp, Rule::Add, &V::seid115Value},
    {Effect::SkillDamageFactor, Rule::Add, &V::seid134Value},
    {Effect::MoneyShield, Rule::Add, &V::seid184Value},
    {Effect::MpDrain, Rule::Add, &V::seid386Value},
    {Effect::SkillDamageBoost, Rule::Add, &V::seid500Value},
    {Effect::MovementDamage, Rule::Add, &V::seid513Value},
    {Effect::DrainFromOpponents, Rule::Add, &V::seid550Value},
    {Effect::MoneyPerDamage, Rule::Add, &V::seid117Value},
    {Effect::FlatMpRegen, Rule::Add, &V::seid361Value},
    {Effect::MovementGapDamage, Rule::Add, &V::seid399Value},
    {Effect::CrowdedWeaponDamage, Rule::Add, &V::seid400Value},
    {Effect::FlatDamage, Rule::Add, &V::seid408Value},
    {Effect::GeneralDamage, Rule::Add, &V::seid411Value},
    {Effect::MpGuard, Rule::Add, &V::seid412Value},
    {Effect::FlankDamage, Rule::Add, &V::seid418Value},

    {Effect::ItemAttackArea, Rule::Last, &V::attackAreaOverride},
    {Effect::AttackArea, Rule::Last, &V::attackAreaOverride},
    {Effect::ItemHitPattern, Rule::Last, &V::seid26Value},
    {Effect::HitPattern, Rule::Last, &V::seid26Value},
    {Effect::FreeAutoItem, Rule::Last, &V::seid45Value},
    {Effect::ConfuseChance, Rule::Last, &V::inflictChance932},
    {Effect::PoisonChance, Rule::Last, &V::inflictChance933},
    {Effect::ParalyseChance, Rule::Last, &V::inflictChance934},
    {Effect::SealChance, Rule::Last, &V::inflictChance935},
    {Effect::HealReversalChance, Rule::Last, &V::inflictChance937},
    {Effect::BlindChance, Rule::Last, &V::inflictChance931},
    {Effect::ComaChance, Rule::Last, &V::inflictChance936},
    {Effect::LowerPowerChance, Rule::Last, &V::inflictChance951},
    {Effect::LowerIntelligenceChance, Rule::Last, &V::inflictChance952},
    {Effect::LowerDefenceChance, Rule::Last, &V::inflictChance953},
    {Effect::LowerExplosionChance, Rule::Last, &V::inflictChance954},
    {Effect::LowerFortuneChance, Rule::Last, &V::inflictChance955},
    {Effect::LowerMovementChance, Rule::Last, &V::inflictChance956},
    {Effect::LowerRandomAbilities, Rule::Last, &V::seid163Value},
    {Effect::AbilityDebuffImmunity, Rule::Last, &V::abilityDebuffImmunity},
    {Effect::StateImmunity, Rule::Last, &V::stateImmunity},
    {Effect::GrowthOverride, Rule::Last, &V::growthOverride},
    {Effect::AttackWithIntelligence, Rule::Last, &V::seid360Value},
    {Effect::BounceStates, Rule::Last, &V::seid380Value},
    {Effect::PreferredAutoItem, Rule::Last, &V::seid390Value},
    {Effect::ItemExpBonus, Rule::Last, &V::seid391Value},
    {Effect::GrowthGradeOverride, Rule::Last, &V::growthGradeOverride},
    {Effect::StandingHitRate, Rule::Last, &V::seid397Value},
    {Effect::MovedDoubleStrike, Rule::Last, &V::seid398Value},
    {Effect::CapTargetTerrain, Rule::Last, &V::seid403Value},
    {Effect::WeatherRequest, Rule::Last, &V::seid407Value},
    {Effect::FollowUpSkill, Rule::Last, &V::seid416Value},
    {Effect::ItemHitArea, Rule::Last, &V::goodHitArea},
    {Effect::IgnoreDamageCap, Rule::Last, &V::seid433Value},
    {Effect::RandomState, Rule::Last, &V::seid156Value},
    {Effect::AutoItem, Rule::Last, &V::seid274Value},
    {Effect::DoublingChance, Rule::Last, &V::seid372Value},
    {Effect::InstantKillChance, Rule::Last, &V::seid373Value},
    {Effect::PierceGuard, Rule::Last, &V::seid374Value},
    {Effect::LastStand, Rule::Last, &V::seid376Value},
    {Effect::ForcedTarget, Rule::Last, &V::seid503Value},
    {Effect::Pinned, Rule::Last, &V::seid514Value},
    {Effect::NoNormalAttack, Rule::Last, &V::seid515Value},

    {Effect::RepeatCast, Rule::Larger, &V::seid133Value},
    {Effect::InflictWeakness, Rule::Larger, &V::seid375Value},
    {Effect::ManaShield, Rule::Larger, &V::seid185Value},
    {Effect::WeakenOpponent, Rule::Larger, &V::seid401Value},

    {Effect::ItemMpCost, Rule::SmallestNonZero, &V::seid32Value},
    {Effect::MpCost, Rule::SmallestNonZero, &V::seid32Value},
    {Effect::DamageCapPerHit, Rule::SmallestNonZero, &V::seid410Value},

    {Effect::JointStrike, Rule::KeepId, &V::seid114Id},
    {Effect::SkillCounter, Rule::KeepId, &V::seid308Id},
    {Effect::MultiHit, Rule::KeepId, &V::seid518Id},
    {Effect::TurnCoat, Rule::KeepId, &V::seid519Id},
    {Effect::SplitMove, Rule::KeepId, &V::seid521Id},
    {Effect::ChargePush, Rule::KeepId, &V::seid116Id},
    {Effect::JobTypeBonus, Rule::KeepId, &V::seid301Id},
    {Effect::JointCast, Rule::KeepId, &V::seid307Id},
    {Effect::LandBonusAgainstJobs, Rule::KeepId, &V::seid367Id},
    {Effect::CountedAttacks, Rule::KeepId, &V::seid383Id},
    {Effect::WearTargetEquipment, Rule::KeepId, &V::seid387Id},
    {Effect::WearAttackerEquipment, Rule::KeepId, &V::seid388Id},
    {Effect::LightHitCost, Rule::KeepId, &V::seid396Id},
    {Effect::TurnBonusIntelligence, Rule::KeepId, &V::turnBonusSeid2},
    {Effect::TurnBonusExplosion, Rule::KeepId, &V::turnBonusSeid3},
    {Effect::BonusAgainstJobs, Rule::KeepId, &V::seid432Id},
    {Effect::ChargeDamageCut, Rule::KeepId, &V::seid443Id},
    {Effect::RegainOnKill, Rule::KeepId, &V::seid447Id},
    {Effect::JobTypeBonusA, Rule::KeepId, &V::seid451Id},
    {Effect::JobTypeBonusB, Rule::KeepId, &V::seid452Id},
    {Effect::JobTypeBonusC, Rule::KeepId, &V::seid453Id},
    {Effect::JobTypeBonusD, Rule::KeepId, &V::seid454Id},
    {Effect::JobTypeGuardA, Rule::KeepId, &V::seid454Id},
    {Effect::JobTypeGuardB, Rule::KeepId, &V::seid456Id},
    {Effect::JobTypeGuardC, Rule::KeepId, &V::seid457Id},
    {Effect::JobTypeGuardD, Rule::KeepId, &V::seid458Id},
    {Effect::DamageCut, Rule::KeepId, &V::seid461Id},
    {Effect::Burst, Rule::KeepId, &V::seid462Id},
    {Effect::Drag, Rule::KeepId, &V::seid463Id},
    {Effect::BreakThrough, Rule::KeepId, &V::seid464Id},
    {Effect::HitAndRun, Rule::KeepId, &V::seid465Id},
    {Effect::PercentRevenge, Rule::KeepId, &V::seid466Id},
    {Effect::FlatRevenge, Rule::KeepId, &V::seid467Id},
    {Effect::InstantKillImmunity, Rule::KeepId, &V::seid469Id},
    {Effect::CriticalImmunity, Rule::KeepId, &V::seid470Id},
    {Effect::MpBurn, Rule::KeepId, &V::seid477Id},
    {Effect::MpRegain, Rule::KeepId, &V::seid478Id},
    {Effect::ContinuousAttack, Rule::KeepId, &V::seid482Id},
};

/// The row of each type in the table, or -1: effects are applied by the thousand, and most of them have no row.
constexpr auto kRuleOfType = [] {
    // The array reaches from type 0 to the highest type in the table, so it grows with the table
    // by itself. Types above that have no entry, and a reader must check the size first.
    std::array<int16_t, 1 + static_cast<int>(std::ranges::max(kSlotRules, {}, &SlotRule::type).type)> rows{};
    // Row 0 is a real row, so a missing one needs a value that cannot be an index.
    rows.fill(-1);
    // From the end, so that the first row of a type is the one kept.
    for (int i = std::ssize(kSlotRules) - 1; i >= 0; --i) rows[static_cast<int>(kSlotRules[i].type)] = int16_t(i);
    return rows;
}();

/// Sums stop at the slot's limits, so that two bonuses never make a penalty.
template <class T>
void addTo(T& slot, int amount) {
    // The sum is formed in 64 bits and then narrowed to the slot: an int8_t at 120 plus 20 stays
    // at 127, where plain narrowing would wrap it to -116.
    slot = saturatingCast<T>(int64_t{slot} + amount);
}

// As the first number of a terrain effect, this stands for every land and not for a particular
// one.
constexpr int kEveryLand = 979;

}  // namespace

// Applies the table's rule for this type to its slot. The rules that use a number read only the
// first one, so such an effect must have at least one.
bool EffectApplication::fillSingleSlot() {
    const auto type = static_cast<std::size_t>(type_);
    // The size is tested first because the index ends at the table's highest type. As an unsigned
    // value, a negative type would fail the same test.
    if (type >= kRuleOfType.size() || kRuleOfType[type] < 0) return false;
    const SlotRule* row = &kSlotRules[kRuleOfType[type]];

    // Instantiated once for each alternative of `Slot`; `std::visit` below picks the one that fits
    // the row. T is the type of the field, so it decides where a sum stops and how far a number is
    // narrowed.
    const auto fill = [&]<class T>(T V::*member) {
        T& slot = actor_.effects.*member;
        switch (row->rule) {
            case Rule::SetTo1: slot = 1; break;
            // This overwrites whatever is there, so an earlier chance from a `Last` row on the
            // same slot is lost.
            case Rule::SetTo100: slot = 100; break;
            case Rule::Add: addTo(slot, v_[0]); break;
            // Unlike Add, this cast does not stop at the limits, so the number has to fit the
            // width of the slot.
            case Rule::Last: slot = static_cast<T>(v_[0]); break;
            case Rule::Larger: keepLarger(slot, v_[0]); break;
            case Rule::SmallestNonZero: keepSmallestNonZero(slot, v_[0]); break;
            // Only the id is stored and the numbers are not, so a later effect of the type
            // displaces an earlier one completely, whichever is stronger.
            case Rule::KeepId: slot = static_cast<T>(seid_); break;
        }
    };
    std::visit(fill, row->slot);
    return true;
}

// Each case states for itself how several effects combine: `addTo` sums them up to the field's
// limits, `keepLarger` lets them compete, and a plain assignment lets the last one win. Mind the
// target as well, since a case may put its id into `lasting` and its value into `effects`, or the
// other way round.
bool EffectApplication::fillSlotGroup() {
    ActorEffects& e = actor_.effects;
    LastingEffects& lasting = actor_.lasting;
    // Serves two types that differ only in the fields they fill. Rate and cap compete separately,
    // so they can stem from different effects: {0, 10, 50} and then {1, 20, 30} leave attacks with
    // 20 and 50, and skills with 10 and 50.
    const auto keepDistanceCut = [&](int32_t& attackRate, int32_t& attackCap, int32_t& skillRate, int32_t& skillCap) {
        // These codes hold for this helper only. Here 0 means both, while SkillDrain and
        // SuperCounter use 2 for that and number attacks and skills in opposite ways.
        enum { kBoth, kAttacks, kSkills };
        if (v_[0] == kBoth || v_[0] == kAttacks) {
            keepLarger(attackRate, v_[1]);
            keepLarger(attackCap, v_[2]);
        }
        if (v_[0] == kBoth || v_[0] == kSkills) {
            keepLarger(skillRate, v_[1]);
            keepLarger(skillCap, v_[2]);
        }
    };

    switch (type_) {
        using enum Effect;
        case ItemHpRegen:
        case HpRegen:
            // The value sums over all effects, but the id is that of the last one. MpRegen below
            // works the same way.
            lasting.seid1Id = seid_;
            addTo(e.seid1Value, v_[0]);
            break;
        case ItemMpRegen:
        case MpRegen:
            lasting.seid2Id = seid_;
            addTo(e.seid2Value, v_[0]);
            break;
        case ItemExpRate:
        // Each effect brings its own 100 into the sum: a number of 50 adds 15, and two such
        // effects add 30. The division drops the remainder, so 55 adds 15 as well.
        case ExpRate: addTo(e.seid14Value, (v_[0] + 100) / 10); break;
        case StatesByItemLevel:
            // The chances grow with the item's level: level 1 adds 15, 8, 3 and 0 in the order of
            // these lines, level 5 adds 35, 24, 15 and 8. They go on top of what other effects
            // left in these slots, but a `Last` or `SetTo100` row applied later overwrites them.
            addTo(e.inflictChance935, level_ * 5 + 10);
            addTo(e.inflictChance933, level_ * 4 + 4);
            addTo(e.inflictChance934, level_ * 3);
            addTo(e.inflictChance932, level_ * 2 - 2);
            break;
        // Stored one lower than the effect's number: 3 is kept as 2.
        case PowerPill: e.seid370Value = v_[0] - 1; break;
        case AttackAround:
            // A stored 100 gives way to a later positive number: 100 and then 30 leave 30. Without
            // this step the comparison below would hold on to 100. In the reverse order, 30 and
            // then 100, the result is 100.
            if (e.seid109Value == 100) e.seid109Value = 0;
            keepLarger(e.seid109Value, v_[0]);
            break;
        case DeadlyGuard:
            // The value shares its slot with ItemDeadlyGuard, which sets it to 100 through the
            // table, so the effect applied last decides.
            lasting.seid181Id = seid_;
            e.seid40Value = v_[0];
            break;
        case ReflectDamage:
            e.seid183Id = seid_;
            addTo(e.seid183Value, v_[0]);
            break;
        case WeaponLevelDamage:
            // Both numbers are replaced together, so they belong to the same effect.
            e.seid113Value0 = v_[0];
            e.seid113Value1 = v_[1];
            break;
        case JobTypeGuard:
            // Only a smaller value is turned away, so on a tie the later effect takes over. Id and
            // value change together and therefore describe one effect.
            if (v_[1] < e.seid302Value) break;
            e.seid302Id = seid_;
            e.seid302Value = v_[1];
            break;
        case MoveDistanceDamage:
            // The first number is not stored here; the id of the last effect is kept beside the
            // sum of the second numbers.
            e.seid381Id = seid_;
            e.seid381Value += v_[1];
            break;
        case ActAgainOnKill:
            // A borrowed effect never replaces the general's own.
            if (source_ != SEID_TYPE::Interim || e.seid382Value <= 0) keepLarger(e.seid382Value, v_[0]);
            break;
        case TargetMaxHpDamage:
            lasting.seid409Id = seid_;
            keepLarger(e.seid409Value, v_[0]);
            break;
        case AbilityGapDamage:
            lasting.seid492Id = seid_;
            keepLarger(e.seid492Value, v_[0]);
            break;
        case LimitedPursuit:
            // Pursuit and PursuitTwin set this same slot to 1 through the table, whereas here it
            // receives the effect's id; the one applied last determines what it holds.
            e.seid389Value = seid_;
            e.seid415Value = v_[0];
            break;
        case OwnMaxHpDamage:
            lasting.seid422Id = seid_;
            e.seid422Value = v_[0];
            break;
        case TargetStateDamage:
            e.seid427Id = seid_;
            addTo(e.seid427Value, v_[0]);
            break;
        case FlatDistanceDamage:
            // The three numbers form a set, and the last effect replaces it as a whole.
            e.seid428Value0 = v_[0];
            e.seid428Value1 = v_[1];
            e.seid428Value2 = v_[2];
            break;
        case DistanceDamage:
            // Only the first number adds up, while the other two come from the last effect: {10,
            // 2, 5} and then {5, 1, 3} leave 15, 1 and 3.
            addTo(e.seid429Value0, v_[0]);
            e.seid429Value1 = v_[1];
            e.seid429Value2 = v_[2];
            break;
        case LowHpDamage:
            // The code is that of the last effect, but the sum covers earlier ones with other
            // codes too: {1, 10} and then {2, 5} leave code 2 with 15. HighHpDamage below follows
            // the same pattern.
            e.seid430Code = v_[0];
            addTo(e.seid430Value, v_[1]);
            break;
        case HighHpDamage:
            e.seid431Code = v_[0];
            addTo(e.seid431Value, v_[1]);
            break;
        case DamageShare:
            // All three numbers go into `lasting`, and none into `effects`.
            lasting.seid444Value0 = v_[0];
            lasting.seid444Value1 = v_[1];
            lasting.seid444Value2 = v_[2];
            break;
        case Undying: {
            e.seid445Value = v_[0];
            // Only with this setting at 1 may a smaller value replace the one remembered first.
            const bool shortens = modConst->BUQU_XIUFU == 1 && e.seid445Value < lasting.seid445First;
            // A negative `seid445First` means that none is remembered yet, and values of 0 or less
            // are not taken. With 3 remembered, a later 2 takes its place only under the setting
            // above, and a later 5 leaves it at 3 in either case.
            if (e.seid445Value > 0 && (lasting.seid445First < 0 || shortens)) lasting.seid445First = e.seid445Value;
            break;
        }
        // Any non-zero number switches the flag on, and a later effect with 0 switches it off
        // again.
        case PreferredTarget: e.seid446Flag = v_[0] != 0; break;
        case AttackWithBetterAbility:
            // The id goes into `effects` and the number into `lasting`, so the two must be read
            // from different places. The next case divides them in the same way.
            e.seid459Id = seid_;
            lasting.seid459Value = v_[0];
            break;
        case AttackWeakerDefence:
            e.seid460Id = seid_;
            lasting.seid460Value = v_[0];
            break;
        case ReflectSkill:
            e.seid484Id = seid_;
            // The first number is that of the last effect, while the second adds up over all of
            // them.
            e.seid484Value0 = v_[0];
            addTo(e.seid484Value1, v_[1]);
            break;
        case DistanceDamageCut:
            // The order is rate and cap for attacks, then rate and cap for skills. The four
            // parameters have the same type, so the compiler would not notice a swapped pair.
            keepDistanceCut(e.seid489Value1A, e.seid489Value2A, e.seid489Value1B, e.seid489Value2B);
            break;
        case MoveDistanceDamageCut:
            keepDistanceCut(e.seid490Value1A, e.seid490Value2A, e.seid490Value1B, e.seid490Value2B);
            break;
        case SummonStrengthFloor: keepLarger(lasting.seid510Value, v_[0]); break;
        case SummonSharesEquipment: lasting.seid511Id = seid_; break;
        case SkillDrain: {
            // The part for attacks goes into the slot that HpDrain fills through the table, so
            // both kinds of effect add up there. {2, 10} adds 10 to either slot, {0, 10} only to
            // the one for skills.
            enum { kSkills, kAttacks, kBoth };
            if (v_[0] == kSkills || v_[0] == kBoth) addTo(e.seid520Value, v_[1]);
            if (v_[0] == kAttacks || v_[0] == kBoth) addTo(e.seid112Value, v_[1]);
            break;
        }
        case SuperCounter: {
            // The flags are only ever set here, so one effect for attacks and another for skills
            // together have the same result as a single one for both.
            enum { kAttacks, kSkills, kBoth };
            if (v_[0] == kAttacks || v_[0] == kBoth) e.seid524Flag0 = 1;
            if (v_[0] == kSkills || v_[0] == kBoth) e.seid524Flag1 = 1;
            break;
        }
        case SkillPursuit:
            e.seid528Id = seid_;
            // The first number adds up over the effects, while only the largest second number is
            // kept.
            addTo(e.seid528Value0, v_[0]);
            keepLarger(e.seid528Value1, v_[1]);
            break;
        case Splash:
            // The two maxima are independent: {30, 1} and then {20, 2} leave 30 and 2.
            keepLarger(e.seid551Value0, v_[0]);
            keepLarger(e.seid551Value1, v_[1]);
            break;
        case LongCharge:
            // The first number adds up, and the other two each keep their largest value, possibly
            // from different effects.
            addTo(e.seid552Value0, v_[0]);
            keepLarger(e.seid552Value1, v_[1]);
            keepLarger(e.seid552Value2, v_[2]);
            break;
        // Mastery is an adaptation with one more flag, so it falls through and goes through all
        // the steps below as well.
        case TerrainMastery: e.seid363Value = 1; [[fallthrough]];
        case TerrainAdaptation:
            // An adaptation to one land is never displaced; one to every land lives on in `anyTerrainEffect`.
            if (e.terrainSeid == 0 || qvData->dicSeid.rowOrEmpty(e.terrainSeid).special_effe[0] == kEveryLand) {
                e.terrainSeid = seid_;
            }
            // The effect for every land keeps its strength here even if it loses its place as
            // `terrainSeid`. If there are several, the last one counts.
            if (v_[0] == kEveryLand) e.anyTerrainEffect = v_[1];
            // This is the largest strength among all terrain effects applied, whichever land they
            // name, so it need not belong to `terrainSeid`.
            keepLarger(e.terrainEffect, v_[1]);
            break;
        default: return false;
    }
    return true;
}
