/*
 * Draws pseudo-random numbers from one generator shared by the process and counts the draws. Once
 * a seed is fixed, a second generator supplies the later reseeds in place of the clock, so the
 * same calls give the same numbers in each run.
 */
#include "platform/engine/system/Random.h"

#include <optional>
#include <random>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Clock.h"

namespace engine {
namespace {

std::mt19937 generator;
std::optional<std::mt19937>& fixedSeeds() {
    struct Held {
        std::optional<std::mt19937> value;
    };
    return engine::immortal<Held>().value;
}
uint64_t drawn = 0;

}  // namespace

int32_t Random::next() {
    ++drawn;
    // Dropping the lowest of 32 bits keeps the result between 0 and 2147483647, never negative.
    return static_cast<int32_t>(generator() >> 1);
}

int32_t Random::below(int32_t bound) {
    // Drawn even for a bound of 0, so the sequence advances whatever the bound.
    const int32_t roll = next();
    return bound == 0 ? 0 : roll % bound;
}

float Random::unit() {
    return static_cast<float>(next()) / static_cast<float>(kMax);
}

uint64_t Random::draws() {
    return drawn;
}

void Random::discard(uint64_t count) {
    generator.discard(count);
    drawn += count;
}

void Random::seed(uint32_t value) {
    generator.seed(value);
}

void Random::reseedFromClock() {
    seed(static_cast<uint32_t>(fixedSeeds() ? (*fixedSeeds())() : Clock::nowMicros()));
}

void Random::fixSeed(uint32_t value) {
    fixedSeeds().emplace(value);
    seed(value);
}

bool Random::isFixed() {
    return fixedSeeds().has_value();
}

}  // namespace engine
