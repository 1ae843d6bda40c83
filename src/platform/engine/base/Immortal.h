#pragma once

#include <memory>

namespace engine {

/// The one T. It is never destroyed, so destructors that run at exit may still call it.
template <class T>
T& immortal() {
    static T* const instance = std::make_unique<T>().release();
    return *instance;
}

}  // namespace engine
