#pragma once

#include <httplib.h>

#include <chrono>

namespace support {

/// Has the client wait for each answer, and for room to send each request, however long a loaded machine takes, where
/// the library gives up after five seconds and the call fails: an answer that never comes is ended, with its test, by
/// the test's time-out, which is far shorter than this.
inline void waitForEveryAnswer(httplib::Client& client) {
    constexpr std::chrono::hours kLongerThanAnyTest{24};
    client.set_read_timeout(kLongerThanAnyTest);
    client.set_write_timeout(kLongerThanAnyTest);
}

}  // namespace support
