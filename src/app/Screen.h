#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "app/ScreenId.h"
#include "core/DList.h"
#include "graphics/controls/DTween.h"
#include "graphics/controls/GameKey.h"
#include "graphics/controls/QVControl.h"

class Chess;
class DBufferGraphics;
class ScreenResponse;

/// A hand-drawn screen on the stack. It owns its controls, and offers them input in the order they were appended.
/// Every input handler answers whether it took the event.
class Screen {
public:
    explicit Screen(ScreenId id);
    virtual ~Screen();

    virtual void onAppend();
    virtual void onRemove();
    virtual void onPaint(DBufferGraphics* graphics);
    virtual void onSysTimer();
    virtual bool onKeyPressed(int key);
    virtual bool onKeyReleased(int key);
    virtual bool pointerPressed(int x, int y);
    virtual bool pointerReleased(int x, int y);
    virtual bool pointerDragged(int x, int y);
    virtual bool pointerPressDragged(int x, int y);
    virtual bool RpointerPressed(int x, int y);
    virtual bool RpointerReleased(int x, int y);
    virtual bool pointerClicked(int x, int y);
    /// The press under way was taken back: what it holds is let go, and nothing is released.
    virtual void pointerCancelled() {}
    virtual bool pointerScrolled(float dx, float dy, int x, int y);
    /// The message lives only for this call.
    virtual void onMessage(Message* /*message*/) {}
    virtual bool onResponse(ScreenResponse* response);
    /// The question whether to leave the game, which the exit sequence ends in.
    static void askToLeave();
    virtual void onAnimationEvent(DTweenAnimation* /*tween*/, DTweenAnimation::AnimationEvent /*event*/) {}
    virtual void handleTimer();
    virtual void handleAnimation();

    void appendScreen(std::unique_ptr<Screen> screen);
    /// A dialog closes with `removeScreen(this, true)`.
    void removeScreen(Screen* screen, bool makeTopCurrent);

    /// Makes a control and appends it: `addControl<Button>(DRect(0, 0, 80, 30), "OK", kOk)`.
    template <class Control, class... Args>
    Control* addControl(Args&&... args) {
        return appendControl(std::make_unique<Control>(std::forward<Args>(args)...));
    }
    template <class Control>
    Control* appendControl(std::unique_ptr<Control> control) {
        control->setOwner(this);
        return controls.addElement(std::move(control));
    }
    template <class Control>
    Control* appendActiveControl(std::unique_ptr<Control> control) {
        Control* appended = appendControl(std::move(control));
        setActiveControl(appended);
        return appended;
    }
    /// Null, or a control that has been taken off the screen, leaves none focused.
    void setActiveControl(QVControl* control);
    /// The control stays valid until this screen's next tick. One that is not on the screen is ignored.
    void removeControl(QVControl* control);
    void removeAllControl();
    const DList<QVControl, Holding::Owned>& getControls() const { return controls; }

    DTweenManager* getTweenManager() { return &tweenManager; }

    std::uint32_t tickCount = 0;
    QVControl* activeControl = nullptr;
    ScreenId screenId;
    Chess* const chess;

private:
    template <class Handler>
    bool offer(Handler handler);

    DTweenManager tweenManager;
    DList<QVControl, Holding::Owned> controls;
    DList<QVControl, Holding::Owned> removedControls;
    std::int64_t enterTime = 0;
};
