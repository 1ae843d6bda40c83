#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

/// One aura entry.
struct RangeEffect {
    RangeEffect(int area, int value, int chance, int kind, int = 0, int = 0)
        : area(area), value(value), chance(chance), kind(kind) {}

    void setLimit(int cap) { limit = cap; }
    int getLimit() const { return limit; }

    int32_t area;  ///< attack-area id + 1 of the cells it reaches
    int32_t value;
    int32_t chance;     ///< percent, rolled each time it is evaluated
    int32_t kind;       ///< the effect type 351 or 405 for auras that do not add up, else 0
    int32_t limit = 0;  ///< cap on the amount; 0 for none
};

/// One aura entry that carries a record.
struct RangeEffect2 {
    static constexpr int kAlways = 100;    ///< `value`: the elements of `param` join those already gathered
    static constexpr int kReplaces = 101;  ///< `value`: `param` replaces what was gathered

    RangeEffect2(int area, Json::Value param, int value, int extra)
        : area(area), param(std::move(param)), value(value), extra(extra) {}

    int32_t area;  ///< attack-area id + 1
    Json::Value param;
    int32_t value;  ///< chance in percent, or kReplaces
    int32_t extra;
};

/// Aura totals at one cell for the state codes 931 to 937. Nothing feeds the last two.
struct StateRangeEffects {
    std::array<int32_t, 8> totals{};
};

/// The auras a general casts, by range-effect kind. Emptied by every rebuild.
struct RangeEffectLists {
    using List = std::vector<RangeEffect>;
    using RecordList = std::vector<RangeEffect2>;
    using SixLists = std::array<List, 6>;

    /// Empties every list but keeps its memory, which the rebuild that follows mostly fills again.
    void clear();

    SixLists ability;         ///< kinds 0 to 5 (ability code - 951) on the own camp; types 351, 405
    SixLists enemyAbility;    ///< kinds 0 to 5 on the other camp; type 352
    SixLists inflictState;    ///< kinds 931 to 936, flag true: put on the other camp; type 353
    SixLists cureState;       ///< kinds 931 to 936, flag false ("enemy" lists): taken from the own camp; type 354
    SixLists roundAreaOwn;    ///< kinds 961 to 966, from `roundStateAreaOwn`; type 436
    SixLists roundAreaOther;  ///< kinds 967 to 972, from `roundStateAreaOther`; type 437

    List rangeEffects957;       ///< HP percent recovered every round; type 355
    List rangeEffects958;       ///< MP percent recovered every round; type 356
    List rangeEffects959;       ///< extra step cost for opponents; type 402
    List rangeEffects960;       ///< damage percent for the own camp; type 426
    List rangeEffects973;       ///< harms opponents by a percent of their HP every round; type 473
    List rangeEffects974;       ///< harms opponents by a fixed amount every round; type 474
    List enemyRangeEffects975;  ///< attack area forced on opponents; type 481
    List rangeEffects984;       ///< general damage bonus for the own camp; type 568

    RecordList rangeEffects976;                        ///< effect types blocked for opponents; type 483
    RecordList rangeEffects977, enemyRangeEffects977;  ///< terrain modifiers, the strongest counts
    RecordList rangeEffects978, enemyRangeEffects978;  ///< terrain modifiers, summed
    RecordList rangeEffects980;                        ///< protective area; type 495
    RecordList rangeEffects981;                        ///< effect types blocked once the caster has acted; type 506
    RecordList rangeEffects982;                        ///< ability bonus for listed jobs; type 516
    RecordList rangeEffects983;                        ///< guard area; type 517
};
