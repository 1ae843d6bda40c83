#pragma once

#include "platform/engine/base/Geometry.h"

/// A screen that the back key can close. It must leave the `KeyBackController` before it is destroyed.
class KeyBackDelegate {
public:
    /// True when the screen has dealt with the key; false passes it on to the screen opened before.
    virtual bool popView() = 0;

protected:
    ~KeyBackDelegate() = default;
};

/// A screen that wants the mouse while it is the newest one. Points are in the scene's space.
class MouseDelegate {
public:
    virtual void mouseMove(engine::Vec2 /*point*/) {}
    virtual void mouseScroll(float /*amount*/, engine::Vec2 /*point*/) {}
    virtual void mouseRightDown(engine::Vec2 /*point*/) {}
    virtual void mouseRightUp(engine::Vec2 /*point*/) {}

protected:
    ~MouseDelegate() = default;
};

class KeyboardDelegate;
