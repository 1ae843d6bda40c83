#pragma once

#include <SDL.h>

namespace engine {

/// SDL keeps an error text for each thread, and frees it only for the threads that it started itself.
inline void freeSdlDataAtThreadEnd() {
    thread_local const struct Cleaner {
        ~Cleaner() { SDL_TLSCleanup(); }
    } cleaner;
}

}  // namespace engine
