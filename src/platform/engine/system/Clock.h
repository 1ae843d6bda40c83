#pragma once

#include <cstdint>

namespace engine {

/// The one clock. It follows the machine's until a headless run takes it over; from then on only ticks move it.
class Clock {
public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr float kTickSeconds = 1.0f / kTicksPerSecond;

    /// Calendar time since 1970.
    static int64_t nowMicros();
    static int64_t nowMillis() { return nowMicros() / 1000; }
    static int64_t nowSeconds() { return nowMicros() / 1'000'000; }

    /// Never steps back; only differences mean anything.
    static int64_t steadyMillis();

    /// Counts one tick of the main loop.
    static void tick();
    static int64_t ticks();

    /// Takes the clock over and sets it to this calendar time.
    static void drive(int64_t epochSeconds);
    static bool isDriven();

    /// Moves a driven clock on without running ticks.
    static void skip(int64_t millis);
};

}  // namespace engine
