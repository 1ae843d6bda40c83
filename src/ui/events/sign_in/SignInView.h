#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Layer.h"

class MaskGrayLayer;
namespace widgets {
class Widget;
}

/// The view of a sign-in screen of the layout menu bar, as its controller sees it.
class SignInView : public engine::Layer {
public:
    virtual void show(bool visible) = 0;
    virtual void mouseMove(engine::Vec2 /*point*/) {}
    virtual void mouseScroll(float /*amount*/, engine::Vec2 /*point*/) {}

    /// Closes the newest of the tip and the gift popup that the view shows over itself, as their own close does;
    /// false when neither shows.
    bool closeNewestPanel();

    /// Its close button calls it with false.
    std::function<void(bool)> showCallback;

protected:
    /// Built, initialised and kept until the end of the frame; the caller keeps it.
    template <class View>
    static View* made() {
        View* view = std::make_unique<View>().release();
        view->keepUntilFrameEnd();
        view->init();
        return view;
    }
    /// The light mask over the whole screen, behind the view, which takes touches only while the view shows; the view
    /// starts hidden.
    void addMask();
    /// Loads the screen's own panel and the cell of a day, and the gift popup, its row and the tip that the sign-in
    /// screens share; the popup starts hidden, in the middle of the screen's height.
    void loadLayouts(const std::string& panel, const std::string& dayCell);

    engine::Size visibleSize_;
    engine::Ref<widgets::Widget> mainPanel;
    engine::Ref<widgets::Widget> cellTemplate;
    engine::Ref<widgets::Widget> popup;
    engine::Ref<widgets::Widget> rowTemplate;
    engine::Ref<widgets::Widget> tip;
    engine::Ref<MaskGrayLayer> mask;
};
