#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// The way from other threads back to the main loop.
class MainThread {
public:
    using Job = std::function<void()>;

    /// Runs the job at the start of the next tick. Any thread.
    static void post(Job job);

    /// Runs `work` on a pool thread, then `done` on the main thread.
    static void runInBackground(Job work, Job done);

    /// Runs the jobs that are ready, in the order they were asked for, and tells whether there were any. The main loop
    /// calls it once a tick.
    static bool drain();

    /// Blocks until no request or task is under way, which makes a headless run repeatable. Work that has let the
    /// screen go is not waited for.
    static void waitForBackgroundWork();

    /// Called by background work on its own thread when it waits on a peer and the player may give it up, as a
    /// download with a cancel that its host keeps waiting: the screen then takes touches meanwhile. Its `done` still
    /// runs on the main thread when it ends.
    static void letScreenGo();

    /// The background work that the calling pool thread runs, by which another thread may name it; 0 on any other.
    static uint64_t currentWork();

    /// Background work whose peer holds it on purpose, as a test's stand-in service that answers late by the test's
    /// choice, is not waited for by a headless tick until the driven clock (`Clock::steadyMillis`) reaches
    /// `untilMillis`, when the work is to give the peer up: the ticks go on meanwhile and move the clock. 0 waits for
    /// it again, as for all other work.
    static void heldUntil(uint64_t work, int64_t untilMillis);
    /// Background work whose peer answers it late on purpose, after what comes meanwhile, as a test's stand-in service
    /// by the test's choice: once a headless tick waits for nothing else, nothing can come before it, and the tick
    /// calls `answerNow` on its own thread, with no lock held, and waits for the work as for any other. An empty one
    /// forgets it.
    static void answersLate(uint64_t work, Job answerNow);
    /// Whether work that its peer holds is under way.
    static bool holdsWorkOff();
    /// Called by background work on its own thread as it begins to wait for what only its peer would end soon, as a
    /// transfer waits for its peer's bytes: `shutDown`, and the headless tick whose driven clock reaches the time that
    /// `heldUntil` named for the work, call `wake` on their own thread, with a lock held, so that the work gives up
    /// at once rather than at its next look. An empty one forgets it, as the work must before what `wake` touches goes.
    static void wakeWith(Job wake);

    /// Ends the background work and forgets the jobs that have not run.
    static void shutDown();

    /// From now on the pool starts nothing: work handed to it never runs, nor does its `done`, as in a process that is
    /// killed before its threads get to it. For a forked copy of the process that is to end so.
    static void stopTakingWork();

    /// True while shutDown() waits: long transfers give up.
    static bool isShuttingDown();
};

}  // namespace engine
