#pragma once

#include <array>
#include <cstdint>

struct ActionGain;

/// The value of an action, remembered for the rest of one decision. The cell that it is made from is no part of the
/// key, so the same blow from another side shares the value.
struct ActionGainCacheItem {
    uint64_t digest = 0;  ///< of `figures`, to make the search quick
    std::array<int64_t, 12> figures{};
    int32_t skillRow = 0, itemRow = 0;  ///< compared only for an action that has one
    double value = 0;
};

/// The first entry that matches, or null. Valid until the cache changes.
const ActionGainCacheItem* mostGainCacheGet(const ActionGain* gain);
void mostGainCacheAdd(const ActionGain* gain, double value);
void mostGainCacheReset();
