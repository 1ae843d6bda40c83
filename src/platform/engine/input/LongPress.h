#pragma once

#include <cstdint>

#include "platform/engine/system/Clock.h"

namespace engine {

/// The one measure of a press for the whole game: a finger held down for half a second or more is a long press, a
/// shorter one a tap. It counts ticks of the game's clock, never the calendar's seconds, so that the same hold gives
/// the same answer at any moment of a second, and a headless run repeats it.
class LongPress {
public:
    static constexpr int kTicks = Clock::kTicksPerSecond / 2;
    static constexpr float kSeconds = kTicks * Clock::kTickSeconds;

    /// The finger goes down now.
    void begin() { beganAt_ = Clock::ticks(); }
    /// Whether the finger that went down at `begin` has been held long enough by now.
    bool isLong() const { return Clock::ticks() - beganAt_ >= kTicks; }

private:
    int64_t beganAt_ = 0;
};

}  // namespace engine
