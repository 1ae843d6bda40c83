#pragma once

#include "platform/engine/system/MainThread.h"

namespace engine {

/// Background work such as decoding pictures or unpacking a patch.
class TaskPool {
public:
    /// Runs `work` on a pool thread, then `done` on the main thread.
    static void enqueue(MainThread::Job work, MainThread::Job done = {}) {
        MainThread::runInBackground(std::move(work), std::move(done));
    }
};

}  // namespace engine
