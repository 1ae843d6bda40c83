#pragma once

#include "platform/engine/backend/SdlLibraries.h"

namespace engine {

/// SDL keeps an error text for each thread, and frees it only for the threads that it started itself. Called where SDL
/// is loaded already.
inline void freeSdlDataAtThreadEnd() {
    thread_local const struct Cleaner {
        ~Cleaner() { sdl()->freeThreadData(); }
    } cleaner;
}

}  // namespace engine
