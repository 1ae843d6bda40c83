/*
 * Turns SDL mouse and window events into the runtime's mouse and touch calls. `deliver` keeps the
 * last pointer position and passes presses to `button`, which keeps one bit in `held_` for each
 * tracked button that is down. Motion, releases and `letGo` read the same bits, so a press that
 * the runtime heard of is ended once, by SDL's release or by the window losing the mouse. The left
 * button also speaks as a touch, reported just before its mouse call.
 */
#include "platform/engine/backend/WindowPointer.h"

#include <SDL.h>

namespace engine {
namespace {

using Kind = MouseEvent::Kind;

MouseButton translateButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return MouseButton::None;
    }
}

/// The window has lost sight of the mouse: a release may now come to another window.
bool losesTheMouse(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: return true;
        default: return false;
    }
}

}  // namespace

void WindowPointer::deliver(const SDL_Event& event, Runtime& runtime) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (losesTheMouse(event.window.event)) letGo(runtime);
            return;
        case SDL_MOUSEWHEEL:
            // The scroll is placed where the last motion or button event left the pointer.
            return runtime.mouse(Kind::Scroll, MouseButton::None, pointer_, {event.wheel.x, event.wheel.y});
        case SDL_MOUSEMOTION:
            pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            // SDL's own count of the buttons held is not the game's: it still holds one that it never saw let go.
            if (isHeld(MouseButton::Left)) runtime.touch(TouchPhase::Moved, pointer_);
            return runtime.mouse(Kind::Move, MouseButton::None, pointer_);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            return button(translateButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, runtime);
        default: return;
    }
}

void WindowPointer::button(MouseButton button, bool down, Runtime& runtime) {
    if (button != MouseButton::None) {
        // A report that changes nothing is dropped: after `letGo` has cleared the left bit, SDL's
        // late release finds `down` and `isHeld` both false. Buttons translated to `None` skip
        // this check and are passed on untracked.
        if (down == isHeld(button)) return;
        held_ ^= bitOf(button);
    }
    if (button == MouseButton::Left) runtime.touch(down ? TouchPhase::Began : TouchPhase::Ended, pointer_);
    runtime.mouse(down ? Kind::Down : Kind::Up, button, pointer_);
}

void WindowPointer::letGo(Runtime& runtime) {
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        if (!isHeld(button)) continue;
        // Cleared before the calls below, so that anything they reach that asks `isHeld` finds the
        // button up.
        held_ &= ~bitOf(button);
        if (button == MouseButton::Left) runtime.touch(TouchPhase::Cancelled, pointer_);
        runtime.mouse(Kind::Up, button, pointer_);
    }
}

}  // namespace engine
