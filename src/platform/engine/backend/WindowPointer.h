#pragma once

#include <cstdint>

#include "platform/engine/Runtime.h"

union SDL_Event;

namespace engine {

/// The mouse over the window, as SDL reports it, made the engine's finger and mouse: the left button is the finger.
///
/// A press ends here, for every screen at once, when the window can no longer see it end. SDL holds the mouse for the
/// window with the keyboard's focus alone: once the focus goes elsewhere, or when the pointer leaves a window that it
/// was not holding the mouse for, a release outside the window comes to whatever lies there and never to the game.
/// Nor does a window put away hear one. Each button then held is let go, the finger's touch taken back
/// (`TouchPhase::Cancelled`), and the release that SDL reports later for a press let go, or for the next press, which
/// SDL takes for the same one still held, reaches nobody.
class WindowPointer {
public:
    /// Takes a mouse or window event; any other is none of its business.
    void deliver(const SDL_Event& event, Runtime& runtime);
    /// Whether the game holds that button down.
    bool isHeld(MouseButton button) const { return (held_ & bitOf(button)) != 0; }

private:
    static constexpr uint32_t bitOf(MouseButton button) { return 1u << static_cast<uint32_t>(button); }
    void button(MouseButton button, bool down, Runtime& runtime);
    /// Lets go of every button held, as the window loses sight of the mouse.
    void letGo(Runtime& runtime);

    Vec2 pointer_;
    uint32_t held_ = 0;
};

}  // namespace engine
