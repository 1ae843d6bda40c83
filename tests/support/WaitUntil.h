#pragma once

#include <chrono>
#include <thread>

namespace support {

/// Waits until `holds()` does, running `between()` and resting `every` before each new look: for what another thread
/// or process of the test is to do, however long a loaded machine takes to do it. No count of looks ends the wait, as
/// it would end one that a busy machine had not yet come to; a test whose awaited event never comes is ended by its
/// time-out.
template <class Holds, class Between>
void waitUntil(Holds holds, std::chrono::milliseconds every, Between between) {
    while (!holds()) {
        between();
        std::this_thread::sleep_for(every);
    }
}

template <class Holds>
void waitUntil(Holds holds, std::chrono::milliseconds every = std::chrono::milliseconds(10)) {
    waitUntil(holds, every, [] {});
}

}  // namespace support
