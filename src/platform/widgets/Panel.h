#pragma once

#include "platform/widgets/Widget.h"

namespace widgets {

/// A container with an optional colour and picture, anchored at its bottom left.
class Panel : public Widget {
public:
    static Panel* create() { return engine::create<Panel>(); }

    void setBackGroundImage(const std::string& name) { setPicture(name); }
    void setBackGroundColor(engine::Color3B rgb, int opacity = 255) { setFill({rgb, opacity}); }
    void setClippingEnabled(bool clips) { setClipsToBounds(clips); }

protected:
    Widget* duplicate() const override { return create(); }
};

}  // namespace widgets
