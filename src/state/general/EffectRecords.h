#pragma once

#include <cstdint>
#include <vector>

// The parameters that special effects leave with a general, one record for each kind. Members follow the order of the
// effect's numbers.

/// Type 480: steals an ability from the target.
struct StolenSeidParam {
    int32_t seid = 0;
    int16_t attackKind = 0;  ///< counter mode: 1 only outside counters, 2 only in counters
    int16_t targetKind = 0;  ///< action mode: 1 normal attacks, 2 skills, 3 both
    int32_t property = 0;    ///< ability code
    int16_t mode = 0;        ///< 1 a fixed amount, 2 a percentage of the target's real ability
    int32_t amount = 0;
    int32_t maxTimes = 0;
    int32_t capPerTake = 0;
    int32_t totalCap = 0;
    int32_t rounds = 0;    ///< rounds a value is held; 999 or not positive: for good
    int32_t giveBack = 0;  ///< 1: the value returns to the victim afterwards
};

/// Type 493: `value` percent of ability `type` for each general of group `seidtype` in `area`, up to `max`.
struct CrowdBonusRecord {
    int32_t area = 0, type = 0, value = 0, max = 0, seidtype = 0;
};

/// Type 494: resists `count` blows of the kind `dmgtype`.
struct ResistRecord {
    int32_t type = 0, count = 0, dmgtype = 0, value = 0;
};

/// Type 496: the ids of `seidafter` take the place of those of `seidbefore`.
struct SeidReplacement {
    static constexpr int kEffects = 0, kSpecialSkills = 1, kSkills = 2;  ///< values of `type`

    int32_t type = 0, time = 0;
    std::vector<int32_t> seidbefore, seidafter;
};

/// Types 497 and 507: grants or suppresses effects while a test on effects holds.
struct SuperConditionRecord {
    static constexpr int kGrantedForPreview = -100;  ///< the state value while an action is only being weighed

    int32_t targetCond = 0;  ///< 0: the other general is tested; else this one
    bool isexist = false;    ///< the answer that every condition must give
    int32_t type = 0;        ///< 0: the conditions are effect types; else effect ids
    int32_t target = 0;      ///< 0: the other general receives; else this one
    int32_t isget = 0;       ///< 0: suppress; else grant
    int32_t time = 0;        ///< the state value stored with each effect
    int32_t maxNum = 0;      ///< type 507 only: how often one effect stacks
    std::vector<int32_t> condition, effect;
};

/// A stacking conditional effect that has been granted.
struct SuperCondParam {
    int32_t state = 0;
    int32_t count = 0;

    bool operator==(const SuperCondParam&) const = default;
};

/// Type 534: damage by the number of generals around.
struct SurroundRecord {
    int32_t area = 0, num = 0, type = 0, value = 0, valuetype = 0, max = 0, attcktype = 0;
};

/// Type 536: `value` percent of ability `abiType` for every `range` steps of the move just made, up to `max`.
struct PathBonusRecord {
    int32_t range = 0, abiType = 0, value = 0, max = 0;
};

/// Type 537: `value` percent of a killing blow's excess splashes over `range`.
struct OverkillRecord {
    int32_t range = 0, value = 0, type = 0;
};

/// The first three numbers of one effect.
struct EffectTriple {
    int32_t v0 = 0, v1 = 0, v2 = 0;
};

/// Every effect of one type that is in force, and the id of the last of them (0 while there is none).
struct EffectTriples {
    int16_t id = 0;
    std::vector<EffectTriple> entries;
};
