#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "state/general/EffectRecords.h"

/// What special effects leave behind from one rebuild to the next. Most of it only counts beside a value of
/// `ActorEffects`. Comments start with the effect types that fill the member.
struct LastingEffects {
    int32_t seid1Id = 0;       ///< 1, 240: id of the HP regeneration
    int32_t seid2Id = 0;       ///< 2, 241: id of the MP regeneration
    int32_t seid181Id = 0;     ///< 181: id of the deadly guard
    int32_t seid355Id = 0;     ///< 355: id of the HP aura
    int32_t seid356Id = 0;     ///< 356: id of the MP aura
    int32_t seid409Id = 0;     ///< 409: id, beside `seid409Value`
    int32_t seid422Id = 0;     ///< 422: id, beside `seid422Value`
    int32_t seid492Id = 0;     ///< 492: id, beside `seid492Value`
    int32_t seid459Value = 0;  ///< 459: scope, beside `seid459Id`
    int32_t seid460Value = 0;  ///< 460: scope, beside `seid460Id`
    int32_t seid510Value = 0;  ///< 510: least percent of this general's summons
    int32_t seid511Id = 0;     ///< 511: id; summons share this general's equipment

    int32_t growthAbilityCode = 0;  ///< 440: the ability that grows by defeats
    int32_t seid440Value1 = 0;      ///< 440: percent taken from each defeated general
    int32_t seid440Value2 = 0;      ///< 440: how many defeats count
    int32_t seid444Value0 = 0;      ///< 444: damage share percent
    int32_t seid444Value1 = 0;      ///< 444: side mode
    int32_t seid444Value2 = 0;      ///< 444: radius
    int16_t seid445First = -1;      ///< 445: undying count-down; the general survives while it equals `seid445Value`

    std::array<int32_t, 6> roundStateAreaOther{};    ///< 437: as `roundStateAreaOwn`, for the other team
    std::map<int32_t, int32_t> seid321Map;           ///< 321: terrain to its special move cost
    Json::Value seid495Record;                       ///< 495: the last protective area
    std::optional<SeidReplacement> seidReplacement;  ///< 496
};
