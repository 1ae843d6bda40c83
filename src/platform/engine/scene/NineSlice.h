#pragma once

#include "platform/engine/scene/Sprite.h"

namespace engine {

/// A sprite whose corners keep their size while edges and middle stretch. Set the size after the picture.
class NineSlice : public Sprite {
public:
    static NineSlice* create() { return engine::create<NineSlice>(); }
    /// Null when the picture is missing.
    static NineSlice* create(const std::string& file, const Rect& capInsets = {});

    /// The stretching middle, in pixels from the picture's top left. Empty means the middle third.
    void setCapInsets(const Rect& middle) { middle_ = middle; }
    Rect getCapInsets() const { return middle_; }
    /// Off, it stretches like any sprite.
    void setSlicingEnabled(bool enabled) { slicing_ = enabled; }
    bool isSlicingEnabled() const { return slicing_; }

    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    Rect middle_;
    bool slicing_ = true;
};

}  // namespace engine
