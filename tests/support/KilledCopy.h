#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace support {

/// Runs `work` in a forked copy of this process, which then ends at once, as a game killed at that point would, with
/// the work its threads had under way unfinished. Gives the wait status with which the copy ended, once it has, however
/// long a loaded machine takes. Given a `deadline`, a copy that has not ended by then is killed, the test fails saying
/// that it never finished `what`, and nothing is given; without one, a copy that never ends is ended with its test by
/// the test's time-out.
///
/// The game's pool threads are ended first: the copy holds only the thread that forked, and a lock or a condition that
/// another thread held or waited on at that instant would stay so in the copy for good. The copy's pool then starts
/// nothing, so that a request that `work` sends, such as a save's cloud copy, never goes out, however long the copy
/// takes to end.
std::optional<int> runInKilledCopy(std::string_view what, const std::function<void()>& work,
                                   std::optional<std::chrono::milliseconds> deadline = std::nullopt);

}  // namespace support
