#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Lifetime.h"
#include "platform/ui/Component.h"
#include "ui/common/KeyBackDelegate.h"
#include "ui/common/ScreenTools.h"

struct PopupOptions {
    int zOrder = ORDER_SCREEN;
    /// Puts a grey mask, which takes every touch, behind the view.
    bool mask = false;
    /// Registers with the back key while open.
    bool backKey = true;
    /// A package's view that takes every touch shades what lies beneath it, as a window does; a screen that lies on
    /// nothing does not.
    bool shadesBeneath = true;
    /// By default the running scene for a layout and the main scene for a component.
    engine::Node* parent = nullptr;
    /// Scales a layout down where the screen is smaller than the layout, so that all of it shows: a battle's screen
    /// is narrower than the camp's on a screen that is not wide.
    bool fitToScreen = true;
    /// The toasts of the screen beneath wait until it closes, and show out their time then, where a view that opens
    /// over the whole screen takes them away: a list that tells what came leaves the word said before it to be read.
    bool holdsToasts = false;
};

/// The base of a screen made from a layout or a package. The popup is the node that goes on the scene, with the view in
/// it. It stays valid until the end of the frame in which it closes, so any of its handlers may close it.
///
///     void Bag::show() {
///         openComponent("BagUI", "view_bag");
///         onClick("btn_close", [this] { close(); });
///         post(path, body, lifetime.guard([this](const Reply& reply) { setText("text_gold", ...); }));
///     }
class Popup : public engine::Node, public KeyBackDelegate {
public:
    ~Popup() override;

    /// Takes the screen off the scene and the back key, and drops its guarded replies. It can be opened again.
    virtual void close();
    bool isOpen() const { return getParent() != nullptr; }
    /// Closes the screen when it shows.
    bool popView() override;
    /// The frame of the last closing; the largest number while it has not closed.
    uint64_t closedFrame() const { return closedFrame_; }
    /// Of the popups that show, the one opened last: the screen that a word said now is about. Null without one.
    static Popup* newestShowing();
    /// The number of the latest opening of any popup; each opening but one that builds the same popup again counts.
    static uint64_t openings();
    /// Whether a popup other than `except` shows that was opened after the opening numbered `opening`.
    static bool shownSince(uint64_t opening, const KeyBackDelegate* except);
    /// The same, of those that stand over `dialog` on the scene: one that the scene draws beneath it, as a screen that
    /// opened after a dialog told at the start, leaves it the back key.
    static bool shownOverSince(uint64_t opening, const KeyBackDelegate* dialog);

    /// The layout's root or the component; null until the first opening.
    widgets::Widget* view() const { return view_; }
    /// Null for a layout.
    ui::Component* component() const { return dynamic_cast<ui::Component*>(view_.get()); }

protected:
    // Each replaces the view that was open, and stops with the name when there is no such layout or component.

    /// In the middle of the screen, anchored at its own middle.
    widgets::Widget* openLayout(const std::string& file, PopupOptions options = {});
    /// On a root of its own, in the middle, scaled to the visible width.
    ui::Component* openComponent(const std::string& package, const std::string& name, PopupOptions options = {});

    /// A node of the view at any depth ("a/b" is b below a); stops when it is missing.
    template <class T = widgets::Widget>
    T* part(std::string_view path) const {
        return widgets::require<T>(view_, path);
    }
    template <class T = widgets::Widget>
    T* optionalPart(std::string_view path) const {
        return widgets::find<T>(view_, path);
    }
    /// With the click sound.
    void onClick(std::string_view path, std::function<void()> action) { bindClick(part(path), std::move(action)); }
    void setText(std::string_view path, const std::string& text) { part(path)->setText(text); }

    Lifetime lifetime;

private:
    void open(engine::Node* content, const PopupOptions& options, engine::Node* scene);

    engine::Ref<widgets::Widget> view_;
    uint64_t closedFrame_ = UINT64_MAX;  ///< of the last closing
    uint64_t opening_ = 0;               ///< the number of its last opening
};

/// A popup of which there is at most one: `getInstance` makes it and runs its `init`, and closing forgets it.
template <class T>
class SinglePopup : public Popup {
public:
    static T* getInstance() { return singleNode<T>(); }
    /// Null when there is none.
    static T* current() { return singleNodeSlot<T>(); }

    void close() override {
        Popup::close();
        if (current() == this) singleNodeSlot<T>().reset();
    }
};
