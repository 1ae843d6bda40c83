#pragma once

#include "platform/engine/render/SpriteFrame.h"
#include "platform/engine/scene/Node.h"

namespace engine {

/// A picture, or a rectangle of one, stretched over the content size and anchored at its middle.
/// Giving it a new picture resets the content size. Texture rectangles count pixels from the top left.
class Sprite : public Node {
public:
    Sprite();
    static Sprite* create() { return engine::create<Sprite>(); }
    /// These give null, and log, when the picture is missing.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    /// Shows the whole file. False, and shows nothing, when it is missing.
    bool setTexture(const std::string& file);
    /// Shows the whole texture; null shows nothing.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return region_.texture; }
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const { return region_.rect; }
    /// Null, or a name that the frame cache lacks, keeps the present picture.
    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return engine::create<SpriteFrame>(region_); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const Transform& toWorld) override;

protected:
    const TextureRegion& region() const { return region_; }
    /// `toWorld` with the flips applied.
    Transform flipped(const Transform& toWorld) const;

private:
    void show(TextureRegion region);

    TextureRegion region_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
