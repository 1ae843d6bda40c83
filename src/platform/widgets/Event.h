#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/base/Geometry.h"

namespace widgets {

class Widget;

/// In a package, clicks and touches bubble up to the root.
enum class EventType {
    Click,
    TouchBegin,
    TouchMove,
    TouchEnd,
    ClickItem,  ///< of a list
    Changed,    ///< by the player: a check box, slider, input, toggle button; also a page view's page
    EditBegin,
    EditEnd,
    Submit,
    Scroll,
    ScrollEnd,
};

struct Event {
    EventType type = EventType::Click;
    Widget* target = nullptr;  ///< where it happened
    Widget* sender = nullptr;  ///< whose handler is running
    Widget* item = nullptr;    ///< the clicked item of a list
    int index = -1;            ///< that item's index, or the page
    engine::Vec2 location;     ///< of the finger, in world space
    bool stopped = false;

    void stopPropagation() { stopped = true; }
};

using Handler = std::function<void(Event&)>;

/// Whose handler it is: usually the screen's `this`, or a number. Handlers without a tag add up.
struct Tag {
    intptr_t value = 0;

    Tag() = default;
    Tag(const void* owner) : value(reinterpret_cast<intptr_t>(owner)) {}
    Tag(int number) : value(number) {}
    bool operator==(const Tag&) const = default;
};

}  // namespace widgets
