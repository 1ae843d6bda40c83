#pragma once

#include <functional>

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Layer.h"

namespace engine {
class TouchListener;
}
namespace widgets {
class Widget;
}

/// A gift screen of a layout file: a grey mask whose touch closes it, and a layout that drops in from above the top
/// edge and lifts out again.
class LayoutGiftView : public engine::Layer {
public:
    /// Bound by the controller to its own `show`.
    std::function<void(bool visible)> closeCallback;

    virtual void show(bool visible) = 0;
    virtual void updateData() = 0;
    /// Closes a panel that the view shows over itself, as its own close does; false when none shows.
    virtual bool closeNewestPanel() { return false; }
    widgets::Widget* root() const { return root_; }

protected:
    /// The mask goes first, beneath everything else.
    void addMask();
    /// Loads the layout above the top edge.
    widgets::Widget* loadRoot(const char* file);
    void close() {
        if (closeCallback) closeCallback(false);
    }
    /// Drops the layout in, with the opening sound, and lets the mask take touches.
    void dropRootIn();
    /// Lifts it out, with the closing sound, then hides the view.
    void liftRootOut();

private:
    widgets::Widget* root_ = nullptr;
    engine::Ref<engine::TouchListener> maskListener_;
};
