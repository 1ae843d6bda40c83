#pragma once

#include <functional>

#include "platform/engine/base/Geometry.h"
#include "platform/engine/scene/Layer.h"

/// The view of a sign-in screen of the layout menu bar, as its controller sees it.
class SignInView : public engine::Layer {
public:
    virtual void show(bool visible) = 0;
    virtual void mouseMove(engine::Vec2 /*point*/) {}
    virtual void mouseScroll(float /*amount*/, engine::Vec2 /*point*/) {}

    /// Its close button calls it with false.
    std::function<void(bool)> showCallback;

protected:
    engine::Size visibleSize_;
};
