#pragma once

#include <array>
#include <string>

#include "platform/engine/render/Texture.h"

namespace engine {

/// A rectangle of a texture, in pixels from its top left.
struct TextureRegion {
    Ref<Texture> texture;
    Rect rect;
    Size originalSize;     ///< before a sheet packer trimmed the transparent border
    Vec2 offset;           ///< of the trimmed picture's middle from the original's, y upwards
    bool rotated = false;  ///< stored a quarter turn clockwise; `rect.size` is the upright size

    TextureRegion() = default;
    TextureRegion(Texture* source, const Rect& area) : texture(source), rect(area), originalSize(area.size) {}

    /// Texture coordinates of a point of the upright picture, in pixels from its top left.
    Vec2 textureCoordinate(Vec2 pixel) const;
    /// The same for the corners of a part, in the order that `Renderer::drawQuad` takes.
    std::array<Vec2, 4> corners(const Rect& part) const;
};

/// A shared picture of a sheet or an animation.
class SpriteFrame : public RefCounted {
public:
    explicit SpriteFrame(TextureRegion region) : region_(std::move(region)) {}
    /// These give null when the picture is missing.
    static SpriteFrame* create(const std::string& file);
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);

    const TextureRegion& getRegion() const { return region_; }
    Texture* getTexture() const { return region_.texture; }
    Rect getRect() const { return region_.rect; }
    Size getOriginalSize() const { return region_.originalSize; }

private:
    TextureRegion region_;
};

}  // namespace engine
