#pragma once

#include <memory>

#include "platform/engine/backend/SdlLibraries.h"

namespace engine {

/// Only SDL makes surfaces, so one that exists has SDL loaded to free it.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { sdl()->freeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace engine
