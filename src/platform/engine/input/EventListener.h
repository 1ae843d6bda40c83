#pragma once

#include <functional>
#include <string>

#include "platform/engine/base/Ref.h"
#include "platform/engine/input/Events.h"

namespace engine {

class Node;

/// Give a listener to a node (`Node::addEventListener`) or to the `EventDispatcher`. Every handler is optional.
class EventListener : public RefCounted {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Null for a listener of the dispatcher's own.
    Node* getNode() const { return node_; }
    /// Registered, enabled, and its node (if any) is running and not paused.
    bool isListening() const;

private:
    friend class EventDispatcher;
    friend class Node;

    Node* node_ = nullptr;
    int priority_ = 0;
    bool registered_ = false;
    bool enabled_ = true;
};

/// Hears every touch that begins, wherever it is; returning true claims the rest of that touch.
class TouchListener : public EventListener {
public:
    static TouchListener* create() { return engine::create<TouchListener>(); }

    /// A claimed touch is hidden from the listeners below. May be switched inside `onTouchBegan`.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    /// The mouse wheel, turned where a touch would begin, when no mouse listener took it: it scrolls what a drag
    /// there would scroll. True takes it from the listeners below.
    std::function<bool(const MouseEvent&)> onWheel;

private:
    bool swallow_ = false;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create() { return engine::create<KeyboardListener>(); }

    std::function<void(KeyCode, Event&)> onKeyPressed;
    std::function<void(KeyCode, Event&)> onKeyReleased;
};

/// The left button is also the finger.
class MouseListener : public EventListener {
public:
    static MouseListener* create() { return engine::create<MouseListener>(); }

    std::function<void(MouseEvent&)> onMouseDown;
    std::function<void(MouseEvent&)> onMouseUp;
    std::function<void(MouseEvent&)> onMouseMove;
    std::function<void(MouseEvent&)> onMouseScroll;
};

class CustomListener : public EventListener {
public:
    using Handler = std::function<void(EventCustom*)>;

    CustomListener(std::string name, Handler handler) : eventName(std::move(name)), onEvent(std::move(handler)) {}
    static CustomListener* create(std::string name, Handler handler) {
        return engine::create<CustomListener>(std::move(name), std::move(handler));
    }

    std::string eventName;
    Handler onEvent;
};

}  // namespace engine
