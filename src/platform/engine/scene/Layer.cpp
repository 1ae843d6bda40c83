/*
 * Sizes a layer to the director's window size as read at construction, and lets the coloured kind
 * paint its content rectangle.
 */
#include "platform/engine/scene/Layer.h"

#include "platform/engine/Director.h"
#include "platform/engine/render/Renderer.h"

namespace engine {

Layer::Layer() {
    setAnchorPoint(anchor::kCenter);
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

LayerColor::LayerColor(Color4B fill) {
    // The fill is stored as the node's own tint, so setColor and setOpacity change it later.
    setColor(fill.rgb());
    setOpacity(fill.a);
}

LayerColor* LayerColor::create(Color4B fill, float width, float height) {
    LayerColor* layer = create(fill);
    layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const Transform& toWorld) {
    renderer.drawQuad(Paint::of(*this), toWorld, Rect({}, getContentSize()));
}

}  // namespace engine
