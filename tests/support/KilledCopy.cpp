#include "support/KilledCopy.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/engine/system/MainThread.h"

namespace support {

std::optional<int> runInKilledCopy(std::string_view what, const std::function<void()>& work,
                                   std::optional<std::chrono::milliseconds> deadline) {
    // What the threads finished is handed over first, so that the pool holds nothing that ending it would drop.
    engine::MainThread::waitForBackgroundWork();
    engine::MainThread::drain();
    engine::MainThread::waitForBackgroundWork();
    engine::MainThread::shutDown();

    // The copy holds the write end until it ends: the read end then reports that, whatever way it ended.
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
        ADD_FAILURE() << "cannot make a pipe to watch the copy that is to " << what;
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        // Whatever the work hands to the pool, such as a save's cloud copy, was still to be done when the game died.
        engine::MainThread::stopTakingWork();
        work();
        std::_Exit(0);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        ADD_FAILURE() << "cannot fork a copy to " << what;
        return std::nullopt;
    }

    pollfd watched{.fd = ends[0], .events = POLLIN};
    int ready = 0;
    do {
        ready = poll(&watched, 1, deadline ? static_cast<int>(deadline->count()) : -1);
    } while (ready < 0 && errno == EINTR);
    close(ends[0]);
    if (ready == 0) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (ready > 0) return status;
    ADD_FAILURE() << "the forked copy never finished " << what << " within " << deadline->count()
                  << " ms, and was killed";
    return std::nullopt;
}

}  // namespace support
