#pragma once

#include <cstdint>

namespace engine {

/// The one generator behind every roll of the game. Main thread only.
class Random {
public:
    static constexpr int32_t kMax = INT32_MAX;

    /// 0 to kMax.
    static int32_t next();

    /// next() % bound; draws and gives 0 when the bound is 0.
    static int32_t below(int32_t bound);

    /// 0 to 1.
    static float unit();

    /// How many numbers have been drawn so far: a result worked out without a draw in between may be reused.
    static uint64_t draws();
    /// Draws that many numbers and forgets them.
    static void discard(uint64_t count);

    static void seed(uint32_t value);

    /// What the game calls where it reseeds from the time. After fixSeed() the new seeds are repeatable too.
    static void reseedFromClock();

    /// Makes the whole run repeatable.
    static void fixSeed(uint32_t value);
    static bool isFixed();
};

}  // namespace engine
