/*
 * Serves both kinds of time from the machine's clocks, or, once driven, from a base plus the ticks
 * counted so far.
 */
#include "platform/engine/system/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

std::atomic<bool> driven = false;
std::atomic<int64_t> tickCount = 0;
std::atomic<int64_t> microsAtTickZero = 0;

int64_t tickedMicros() {
    // Multiplying first keeps the fraction of a second: 90 ticks give 1,500,000.
    return tickCount * kMicrosPerSecond / Clock::kTicksPerSecond;
}

template <class MachineClock>
int64_t currentMicros() {
    if (driven) return microsAtTickZero + tickedMicros();
    return std::chrono::duration_cast<std::chrono::microseconds>(MachineClock::now().time_since_epoch()).count();
}

}  // namespace

int64_t Clock::nowMicros() {
    return currentMicros<std::chrono::system_clock>();
}

int64_t Clock::steadyMillis() {
    return currentMicros<std::chrono::steady_clock>() / 1000;
}

void Clock::tick() {
    ++tickCount;
}

int64_t Clock::ticks() {
    return tickCount;
}

void Clock::drive(int64_t epochSeconds) {
    // Ticks counted earlier are taken off: after 120 ticks, driving to second 1000 sets the base
    // to 998 seconds. The base is stored before the flag, so a thread that sees the flag also sees
    // the base.
    microsAtTickZero = epochSeconds * kMicrosPerSecond - tickedMicros();
    driven = true;
}

bool Clock::isDriven() {
    return driven;
}

void Clock::skip(int64_t millis) {
    microsAtTickZero += millis * 1000;
}

}  // namespace engine
