/*
 * Builds sprites from files, textures or frames and draws them as one quad. The factories lead to
 * a texture region held by the sprite, and `show` is where that region changes, so picture and
 * content size change together. Drawing then compares the present content size with the region's
 * original size to find the stretch.
 */
#include "platform/engine/scene/Sprite.h"

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/Log.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(anchor::kCenter);
}

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance()->addImage(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(file), rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return texture ? createWithTexture(texture, Rect({}, texture->getContentSize())) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = create();
    return sprite->setSpriteFrame(name) ? sprite : nullptr;
}

bool Sprite::setTexture(const std::string& file) {
    // Even a failed load replaces the region, so the result tells whether a picture is showing
    // now, not whether the old one was kept.
    setTexture(TextureCache::getInstance()->addImage(file));
    return region_.texture != nullptr;
}

void Sprite::setTexture(Texture* texture) {
    show({texture, Rect({}, texture ? texture->getContentSize() : Size())});
}

void Sprite::setTextureRect(const Rect& rect) {
    // The new region is built from the texture and the rectangle alone, so nothing else of the old
    // one, such as a frame's offset, carries over.
    show({region_.texture, rect});
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) show(frame->getRegion());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) log::warn("No sprite frame is named {}", name);
    setSpriteFrame(frame);
    return frame != nullptr;
}

void Sprite::show(TextureRegion region) {
    region_ = std::move(region);
    setContentSize(region_.originalSize);
}

Transform Sprite::flipped(const Transform& toWorld) const {
    if (!flippedX_ && !flippedY_) return toWorld;
    const Size size = getContentSize();
    // Mirrors within the content box: at width 100, x becomes 100 - x, so 0 and 100 change places
    // and the sprite stays where it was.
    return toWorld * Transform{{flippedX_ ? -1 : 1, 0},
                               {0, flippedY_ ? -1 : 1},
                               {flippedX_ ? size.width : 0, flippedY_ ? size.height : 0}};
}

void Sprite::draw(Renderer& renderer, const Transform& toWorld) {
    const Size original = region_.originalSize;
    // An empty original size must stop here, as the stretch below divides by it.
    if (!region_.texture || original.isEmpty()) return;
    const Size size = getContentSize();
    const Size part = region_.rect.size;
    const Transform stretch{{size.width / original.width, 0}, {0, size.height / original.height}, {}};
    // The quad is placed in original-size units, then stretched, then flipped. For an original of
    // 100x80, a part of 60x40 and no offset, it starts at (50 - 30, 40 - 20) = (20, 20); a content
    // width of 200 then doubles the x values.
    renderer.drawQuad(Paint::of(*this, region_.texture), flipped(toWorld) * stretch,
                      Rect(original.center() + region_.offset - part.center(), part), region_.corners(Rect({}, part)));
}

}  // namespace engine
