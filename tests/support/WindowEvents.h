#pragma once

#include <SDL.h>

#include "platform/engine/base/Geometry.h"

/// The window's events as SDL 2 reports them, in the frame's pixels from the top left.
namespace support::window {

inline SDL_Event button(Uint32 type, engine::Vec2 pixel, Uint8 which) {
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    event.button.x = static_cast<Sint32>(pixel.x);
    event.button.y = static_cast<Sint32>(pixel.y);
    return event;
}
inline SDL_Event down(engine::Vec2 pixel, Uint8 which = SDL_BUTTON_LEFT) {
    return button(SDL_MOUSEBUTTONDOWN, pixel, which);
}
inline SDL_Event up(engine::Vec2 pixel, Uint8 which = SDL_BUTTON_LEFT) {
    return button(SDL_MOUSEBUTTONUP, pixel, which);
}
/// SDL names the buttons that it counts held, which after a release that it never saw are not the game's.
inline SDL_Event motion(engine::Vec2 pixel, Uint32 held = SDL_BUTTON_LMASK) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Sint32>(pixel.x);
    event.motion.y = static_cast<Sint32>(pixel.y);
    event.motion.state = held;
    return event;
}
inline SDL_Event changed(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

}  // namespace support::window
