#pragma once

/// The states of a general. An abnormal state is -1 while it lasts; an ability's level is 1 raised or -1 lowered.
namespace StateCode {
enum Value : int {
    Blind = 931,
    Confusion = 932,
    Poison = 933,
    Paralysis = 934,  ///< Cannot move.
    SpellSeal = 935,  ///< Cannot cast.
    Coma = 936,
    HealReversal = 937,
    AllAbnormal = 939,

    PowerLevel = 951,
    IntelligenceLevel = 952,
    DefenceLevel = 953,
    BurstLevel = 954,
    FortuneLevel = 955,
    MovementLevel = 956,
    Buff21 = 957,
    Controlled = 959,  ///< Held on the other side.
};

constexpr bool isAbnormal(int code) {
    return code >= Blind && code <= HealReversal;
}
}  // namespace StateCode
