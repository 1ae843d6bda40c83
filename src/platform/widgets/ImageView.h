#pragma once

#include "platform/widgets/Widget.h"

namespace widgets {

/// A picture. One that was given a size keeps it when the picture changes.
class ImageView : public Widget {
public:
    ImageView() { setAnchorPoint(engine::anchor::kCenter); }
    static ImageView* create(const std::string& name = {}) {
        auto* image = engine::create<ImageView>();
        image->setPicture(name);
        return image;
    }

    /// A file or a frame of a loaded sheet.
    void loadTexture(const std::string& name) { setPicture(name); }
    void setSpriteFrame(engine::SpriteFrame* frame) { setPicture(Picture(frame)); }

protected:
    Widget* duplicate() const override { return create(); }
};

}  // namespace widgets
