#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "state/general/ActorCodes.h"
#include "state/general/EffectRecords.h"
#include "state/general/EffectValues.h"

/// Everything that special effects give a general and that each rebuild starts afresh: the plain values of
/// `EffectValues`, and the lists, records and maps below. Comments start with the effect types that fill the member.
struct ActorEffects : EffectValues {
    using Ids = std::vector<int32_t>;
    using ValueMap = std::map<int32_t, int32_t>;
    using PairMap = std::map<int32_t, std::pair<int32_t, int32_t>>;
    using SkillSlots = std::array<int16_t, 32>;

    bool hasFlag(SEID_EFFECT_FLAG which) const { return effectFlags.contains(which); }

    /// One number of a flag, 0 when absent. Unlike `effectFlags[which][index]` it never creates the flag.
    int32_t flag(SEID_EFFECT_FLAG which, int32_t index = 0) const {
        const auto values = effectFlags.find(which);
        if (values == effectFlags.end()) return 0;
        const auto value = values->second.find(index);
        return value == values->second.end() ? 0 : value->second;
    }

    std::map<SEID_EFFECT_FLAG, ValueMap> effectFlags;  ///< the newer effect types (also "seidEffects")
    Ids seidElements;  ///< every effect id the general has, in the order added; suits count their pieces here

    // Lists of effect ids
    Ids seid441List;   ///< 441: flat ability transfers
    Ids seid442List;   ///< 442: percent ability transfers
    Ids seid448List;   ///< 448: kill stacks
    Ids seid450List;   ///< 450, 525: ability comparisons
    Ids seid498List;   ///< 498: damage bonus by job
    Ids seid499List;   ///< 499: damage cut by job
    Ids seid1498List;  ///< 1498: flat defence against 498
    Ids seid504List;   ///< 504: neighbour conditions
    Ids seid506List;   ///< 506: blocking areas laid while `seid506Active`
    Ids seid508List;   ///< 508: bonuses against states
    Ids seid509List;   ///< 509: last-stand effects
    Ids seid566List;   ///< 566: kill stacks with a counter of their own

    // Lists of numbers
    Ids seid468Values0, seid468Values1;  ///< 468: parallel chances and critical multipliers
    EffectTriples seid471;               ///< 471: growth per round in percent (ability code, increment, cap)
    EffectTriples seid472;               ///< 472: growth per round in points
    EffectTriples seid475;  ///< 475: largest percent bonus while in a state (state code, ability type, amount)
    EffectTriples seid476;  ///< 476: largest flat bonus while in a state
    EffectTriples seid501;  ///< 501: summed percent bonus while in a state
    EffectTriples seid502;  ///< 502: summed flat bonus while in a state
    std::array<int32_t, 6> roundStateAreaOwn{};  ///< 436: area + 1 by ability, in the order 951, 953, 952, 954 to 956

    // Records
    std::vector<StolenSeidParam> stolenSeids;                        ///< 480
    std::optional<CrowdBonusRecord> crowdBonusRecord;                ///< 493
    std::optional<ResistRecord> seid494Record;                       ///< 494
    std::optional<SuperConditionRecord> superConditionRecord;        ///< 497
    std::map<int32_t, SuperConditionRecord> superConditionRecords2;  ///< 507, by effect id
    std::optional<SurroundRecord> seid534Record;                     ///< 534
    std::vector<PathBonusRecord> pathBonusRecords;                   ///< 536
    std::vector<OverkillRecord> seid537Records;                      ///< 537

    // Maps
    ValueMap abilityPercentSeids;  ///< 201 to 205: effect id to percent, see `calcGoodsAbility`
    ValueMap isolatedBonusSums;    ///< 309: ability code or effect id, by SEID_CAN_SUM, to percent
    ValueMap woundedBonusSums;     ///< 310: the same
    ValueMap turnBonusSeids;       ///< 419: effect id to its second number
    int32_t turnBonusSumOwn = 0, turnBonusSumOther = 0;  ///< 419: largest percent on the own turn, and otherwise
    std::map<int16_t, int16_t> seid479Map;  ///< 479: engagement, ability code to percent taken off the opponent
    PairMap seid512Map;                     ///< 512: counter states, state code to (summed chance, third number)
    ValueMap seid522Map;                    ///< 522: trigger map, effect id to trigger time
    ValueMap seid523Map;                    ///< 523: each later number to the first
    ValueMap seid527Map;                    ///< 527: state code to chance, every round
    ValueMap seid529Set;                    ///< 529: immunities, state or ability code to 1
    ValueMap seid533Map;                    ///< 533: paired attack (mark effects A)
    ValueMap seid538Map;                    ///< 538: support attack, area + 1 to use limit (mark effects B)
    ValueMap seid539Map;                    ///< 539: support counter, the same
    ValueMap seid540Map;                    ///< 540: support skill, the same (mark effects C)
    ValueMap seid542Set;                    ///< 542: skill types the general is immune to, each to 1
    ValueMap seid553Map;                    ///< 553: target's state code to general damage bonus
    ValueMap seid554Map;                    ///< 554: target's state code to deadly bonus
    ValueMap seid555Map;                    ///< 555: target's movement to general damage bonus
    ValueMap seid556Map;                    ///< 556: target's movement to deadly bonus
    PairMap seid561Map;                     ///< 561: ability code to (summed percent added as damage, cap)

    // Item types the general may wear besides those of its job
    std::array<int32_t, 3> canUseGoodId{-1, -1, -1};
    ValueMap canUseGoodIdMap;  ///< 438: position to item type

    // Effect ids that concern skills; 0 is an empty slot
    std::array<int16_t, 60> seidSkillSlots{};  ///< 306: their numbers name granted, automatic and death skills
    std::array<int16_t, 6> extraSkillSeids{};  ///< 33
    SkillSlots skillMustDefence{};             ///< 371
    SkillSlots skillAssistHit{};               ///< 311
    SkillSlots skillAssistDefence{};           ///< 312
    SkillSlots skillReinforce{};               ///< 303
    SkillSlots skillWeaken{};                  ///< 304
};
