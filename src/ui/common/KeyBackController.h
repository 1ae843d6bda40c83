#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/input/Events.h"
#include "ui/common/KeyBackDelegate.h"

/// Offers the back key to the open views, newest first, and the mouse to the newest alone. A dialog that stands over
/// every screen, such as a question, hears the key before any of them; a panel that a screen shows over itself hears
/// it before the screens that were open when it showed. Back never closes what stands beneath the newest screen: a
/// view, dialog or panel over which a popup has opened since it registered hears nothing while that popup shows, though
/// the popup may not hear the key itself, as the goods details, which close only by their buttons.
class KeyBackController {
public:
    static KeyBackController* getInstance();

    /// A view that registers again, as one that builds itself anew on a reply, keeps its place beneath the views
    /// registered since, as it keeps its place on the scene.
    void pushViewController(KeyBackDelegate* view, MouseDelegate* mouse = nullptr,
                            KeyboardDelegate* keyboard = nullptr);
    /// While it shows; it leaves as a view does.
    void pushDialog(KeyBackDelegate* dialog);
    /// While it shows, over the views open now but beneath those that register later; it leaves as a view does, or
    /// once `shows` says it is hidden, as by its own button: shown again, it comes over every view open then.
    void pushPanel(KeyBackDelegate* panel, std::function<bool()> shows = {});
    /// Lets the panels hidden since they registered go; a screen that opens does so first.
    void forgetHiddenPanels();
    void popViewController(KeyBackDelegate* view);
    /// Whether a view took the key.
    bool popBackViewController();
    /// How many hear the keys: a panel hidden since it registered does not count.
    int viewControllerSize() const;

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
        enum Kind { kView, kDialog, kPanel } kind = kView;
        /// When it registered first.
        uint64_t registration = 0;
        /// `Popup::openings` then.
        uint64_t opening = 0;
        /// Of a panel; none for one that leaves only as a view does.
        std::function<bool()> shows;

        bool heardFirst() const { return kind != kView; }
    };

    void push(KeyBackDelegate* view, MouseDelegate* mouse, KeyboardDelegate* keyboard,
              ViewControllerDelegate::Kind kind, std::function<bool()> shows = {});
    /// Whether something newer than the entry stands over it.
    bool covered(const ViewControllerDelegate& entry) const;
    MouseDelegate* mouse() const { return entries_.empty() ? nullptr : entries_.back().mouseDelegate; }

    std::vector<ViewControllerDelegate> entries_;
    uint64_t registrations_ = 0;
};
