#pragma once

#include <vector>

#include "platform/engine/input/Events.h"
#include "ui/common/KeyBackDelegate.h"

/// Offers the back key to the open views, newest first, and the mouse to the newest alone. A dialog that stands over
/// every screen, such as a question, hears the key before any of them.
class KeyBackController {
public:
    static KeyBackController* getInstance();

    /// A view that registers again becomes the newest.
    void pushViewController(KeyBackDelegate* view, MouseDelegate* mouse = nullptr,
                            KeyboardDelegate* keyboard = nullptr);
    /// While it shows; it leaves as a view does.
    void pushDialog(KeyBackDelegate* dialog);
    void popViewController(KeyBackDelegate* view);
    /// Whether a view took the key.
    bool popBackViewController();
    int viewControllerSize() const { return static_cast<int>(entries_.size()); }

    void onKeyboardDown(engine::KeyCode key);
    void onKeyboardUp(engine::KeyCode /*key*/) {}
    void mouseMove(engine::Vec2 point);
    void mouseScroll(float amount, engine::Vec2 point);
    void mouseRightDown(engine::Vec2 point);
    void mouseRightUp(engine::Vec2 point);

private:
    struct ViewControllerDelegate {
        KeyBackDelegate* keyBackDelegate;
        MouseDelegate* mouseDelegate;
        KeyboardDelegate* keyboardDelegate;
        bool dialog = false;
    };

    MouseDelegate* mouse() const { return entries_.empty() ? nullptr : entries_.back().mouseDelegate; }

    std::vector<ViewControllerDelegate> entries_;
};
