/*
 * Keeps one cursor sprite and passes position, size, look and visibility on to it.
 * createMouseLayer makes the sprite that the other methods need; they test for it and otherwise
 * return.
 */
#include "app/MouseCursor.h"

#include "core/ChessFile.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Sprite.h"

namespace {

struct Cursor {
    engine::Ref<engine::Sprite> sprite;
};

engine::Ref<engine::Sprite>& sprite() {
    return engine::immortal<Cursor>().sprite;
}

}  // namespace

engine::Layer* MouseCursor::createMouseLayer() {
    auto* layer = engine::Layer::create();
    sprite() = engine::Sprite::create();
    layer->addChild(sprite());
    // Gives the new sprite its texture, anchor and scale; without a mode it would have none of
    // them.
    setMode(kPointer);
    return layer;
}

void MouseCursor::setPosition(float x, float y) {
    if (sprite()) sprite()->setPosition(x, y);
}

void MouseCursor::setMouseSize(engine::Size size) {
    if (sprite()) sprite()->setContentSize(size);
}

void MouseCursor::setMode(int mode) {
    if (!sprite() || mode < kPointer || mode > kLeft) return;
    const bool pointer = mode == kPointer;
    sprite()->setTexture(getRespath(pointer ? "mouse1.png" : "mouse2.png", false, kGlobalResource));
    sprite()->setAnchorPoint(pointer ? engine::Vec2(0, 1) : engine::Vec2(0.5f, 0.5f));
    sprite()->setScale(pointer ? 0.3f : 0.5f);
    // Counted from kUp: kUp gives 0 degrees, kRight 90, kDown 180 and kLeft 270, all from the one
    // picture.
    sprite()->setRotation(pointer ? 0 : 90.0f * static_cast<float>(mode - kUp));
}

void MouseCursor::setVisible(bool visible) {
    if (sprite()) sprite()->setVisible(visible);
}
