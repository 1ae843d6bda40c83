#pragma once

/// What `HistoryActor::getTotalRangeEffect` and its kin are asked for. An ability index (0 to 5) or a state code
/// (931 to 936) is a kind as well.
namespace RangeKind {
enum Value : int {
    HpRegen = 957,
    MpRegen = 958,
    StepCost = 959,
    Damage = 960,
    RoundAreaOwn = 961,    ///< first of six
    RoundAreaOther = 967,  ///< first of six
    PercentHarm = 973,
    FlatHarm = 974,
    AttackArea = 975,
    GeneralDamage = 984,

    // These carry a record, and are read with `getTotalRangeEffectC`.
    BlockedTypes = 976,
    BestTerrainModifier = 977,
    SummedTerrainModifier = 978,
    Protection = 980,
    BlockedTypesAfterAction = 981,
    JobBonus = 982,
    Guard = 983,
};
}  // namespace RangeKind
