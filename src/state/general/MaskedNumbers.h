#pragma once

#include <array>
#include <cstdint>

#include "state/MaskedNumber.h"

/// The numbers of a general that a cheat would look for. Only the general's accessors touch them.
struct MaskedNumbers {
    static constexpr int kMissionCount = 250;
    using Five = std::array<MaskedNumber<int32_t>, 5>;  ///< by ability index

    Five base, current, goodsAdd, extra, mirror;
    MaskedNumber<int64_t> baseHp, curHp, goodsAddHp;
    MaskedNumber<int32_t> baseMp, curMp, goodsAddMp;
    MaskedNumber<int32_t> baseSpeed, goodsAddSpeed;
    MaskedNumber<int32_t> level, trainingPoints;
    MaskedNumber<int32_t> totalHurt, singleHurt, totalKills, singleKills, skillsUsed, goodsUsed;
    MaskedNumber<int32_t> endType1, endType1a, endType2, endType3, endType4, endType5, endType6;
    MaskedNumber<int32_t> endType8, endType9, endType10, endType11, endType12;
    std::array<MaskedNumber<int16_t>, kMissionCount> missionStatus;
};
