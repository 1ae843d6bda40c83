#pragma once

#include <string>

#include "platform/engine/base/Geometry.h"

namespace engine {

/// A printable key is its ASCII code, with letters in upper case: `keyOf('H')`.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Back = 27,  ///< the phone's back key; Escape on a keyboard
    Space = 32,
    Delete = 127,
    LeftShift = 256,
    RightShift,
    LeftCtrl,
    RightCtrl,
    Left,
    Right,
    Up,
    Down,
    Menu,
};

constexpr KeyCode keyOf(char c) {
    return static_cast<KeyCode>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

class Event {
public:
    /// No further listener hears this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// The finger, in world space.
struct Touch : Event {
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
    /// In design units from the top left, y growing downwards.
    Vec2 getLocationInView() const;
};

enum class MouseButton { None, Left, Right, Middle };

struct MouseEvent : Event {
    enum class Kind { Down, Up, Move, Scroll };

    Kind kind = Kind::Move;
    MouseButton button = MouseButton::None;
    Vec2 location;  ///< world space
    Vec2 scroll;    ///< wheel notches, y positive away from the user
};

/// A named notification. The user data is borrowed for the time of the dispatch.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr) : name_(std::move(name)), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
