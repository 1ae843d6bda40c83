#pragma once

#include "platform/engine/scene/Node.h"

namespace engine {

/// A container of the size of the design resolution, placed by its corner and scaled about its middle.
class Layer : public Node {
public:
    Layer();
    static Layer* create() { return engine::create<Layer>(); }
};

/// A layer filled with the node's colour and opacity.
class LayerColor : public Layer {
public:
    explicit LayerColor(Color4B fill = {});
    static LayerColor* create(Color4B fill = {}) { return engine::create<LayerColor>(fill); }
    static LayerColor* create(Color4B fill, float width, float height);

    void draw(Renderer& renderer, const Transform& toWorld) override;
};

}  // namespace engine
