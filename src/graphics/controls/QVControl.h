#pragma once

#include <memory>

#include "graphics/DRect.h"
#include "graphics/controls/Message.h"

class DBufferGraphics;
class DTweenAnimation;
class Screen;

/// A rectangle of a hand-drawn screen that paints itself and may take input. Pointer handlers answer whether they took
/// the event. Nothing captures the pointer: a control that cares remembers its own press.
class QVControl {
public:
    QVControl() = default;
    explicit QVControl(const DRect& area, int controlId = -1) : id(controlId), rect(area) {}
    QVControl(const QVControl&) = delete;
    QVControl& operator=(const QVControl&) = delete;
    virtual ~QVControl() = default;

    virtual bool pointerPressed(int /*x*/, int /*y*/) { return false; }
    virtual bool pointerReleased(int /*x*/, int /*y*/) { return false; }
    /// A long press.
    virtual bool RpointerPressed(int /*x*/, int /*y*/) { return false; }
    virtual bool RpointerReleased(int /*x*/, int /*y*/) { return false; }
    /// A hover, which a touch screen never gives.
    virtual bool pointerDragged(int /*x*/, int /*y*/) { return false; }
    virtual bool pointerPressDragged(int /*x*/, int /*y*/) { return false; }
    virtual bool pointerClicked(int /*x*/, int /*y*/) { return false; }
    virtual bool pointerScrolled(float /*dx*/, float /*dy*/, int /*x*/, int /*y*/) { return false; }
    virtual void onPressed(int /*key*/) {}
    virtual void onReleased(int /*key*/) {}
    virtual void onPaint(DBufferGraphics* /*graphics*/) {}
    /// Every frame, visible or not.
    virtual void handleTimer() { ++tickCount; }
    virtual void move(int dx, int dy);
    /// The owner's manager keeps the tween, and deletes it once its end has been reported.
    virtual void runAnimation(std::unique_ptr<DTweenAnimation> tween);

    void setOwner(Screen* screen) { owner = screen; }
    bool contains(int x, int y) const { return contains(rect, x, y); }
    /// The right edge is outside and the bottom edge inside.
    static bool contains(const DRect& area, int x, int y);

    int tickCount = 0;
    bool visible = true;
    /// Has the keyboard focus; see `Screen::setActiveControl`.
    bool active = false;
    bool enabled = true;
    int id = -1;
    DRect rect;
    Screen* owner = nullptr;

protected:
    /// Hands the code to the owner, if there is one, at once.
    void sendMessage(int code);
    /// What follows a press on a button: the message, the focus and the click.
    void announcePress();
};
