/*
 * Holds an item as plain values between the game's own object and the save's bytes; the initial
 * values double as the result for fields that an older save lacks.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/save/SaveRecord.h"

class HistoryGood;

/// An owned item in a save.
struct DSaveHistoryGood : SaveRecord<DSaveHistoryGood> {
    int16_t good_id = 0;
    int16_t level = 0;
    int16_t exp = 0;
    int16_t power = 0;
    int16_t special_power = 0;
    std::array<int16_t, 10> RLSeids{};
    int16_t RLTimes = 0;
    int8_t hasCustomName = 0, hasCustomImage = 0, hasCustomColor = 0, extraFlag = 0;
    std::string customName;
    int16_t imageGoodIndex = 0;
    // An item from a save before 1081 keeps 255 in all three, since no colour is read for it.
    int16_t R = 255, G = 255, B = 255;
    int16_t extraValue = 0;
    int32_t specialId = 0;
    int16_t accessory1 = 0, accessory2 = 0, accessory3 = 0, accessory4 = 0;

    void copyFrom(const HistoryGood& good);
    void copyTo(HistoryGood* good) const;

    template <class Archive>
    void fields(Archive& ar);
    bool operator==(const DSaveHistoryGood&) const = default;
};
