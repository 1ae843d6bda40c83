/*
 * Turns points of an upright picture into texture coordinates and makes frames from files or
 * textures. The file versions get their texture from TextureCache, and a null texture gives a null
 * frame.
 */
#include "platform/engine/render/SpriteFrame.h"

#include "platform/engine/render/TextureCache.h"

namespace engine {

Vec2 TextureRegion::textureCoordinate(Vec2 pixel) const {
    const Size whole = texture ? texture->getContentSize() : Size();
    if (whole.isEmpty()) return {};
    // A rotated picture takes up height by width in the sheet. For one 30 wide and 10 high, the
    // top left (0, 0) lies at (10, 0) from the rect's origin and the bottom left (0, 10) at (0,
    // 0).
    const Vec2 stored = rect.origin + (rotated ? Vec2(rect.size.height - pixel.y, pixel.x) : pixel);
    return {stored.x / whole.width, stored.y / whole.height};
}

std::array<Vec2, 4> TextureRegion::corners(const Rect& part) const {
    return {textureCoordinate({part.minX(), part.maxY()}), textureCoordinate({part.maxX(), part.maxY()}),
            textureCoordinate({part.maxX(), part.minY()}), textureCoordinate(part.origin)};
}

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, Rect({}, texture->getContentSize())) : nullptr;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(file), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return texture ? engine::create<SpriteFrame>(TextureRegion(texture, rect)) : nullptr;
}

}  // namespace engine
