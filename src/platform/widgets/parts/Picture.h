#pragma once

#include <string>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SpriteFrame.h"

namespace widgets {

/// What a widget paints itself with: a sprite frame, a file or a "ui://package/item" address.
/// Pictures in "theme/" or with "@3x" in their name have three pixels to the unit; a name that ends in "_9.png"
/// keeps its outer thirds when stretched.
class Picture {
public:
    Picture() = default;
    /// Empty, and logged, when the picture is missing.
    explicit Picture(const std::string& name);
    explicit Picture(engine::SpriteFrame* frame);

    /// The file behind a package's address; installed by the package system.
    static inline std::string (*resolveAddress)(const std::string& address) = nullptr;

    explicit operator bool() const { return region_.texture != nullptr; }
    const std::string& name() const { return name_; }
    engine::Size size() const { return region_.originalSize / density_; }
    /// The largest rectangle of the picture's shape in the middle of `area`.
    engine::Rect fittedInto(const engine::Rect& area) const;
    /// A border above zero is the width that does not stretch.
    void draw(engine::Renderer& renderer, engine::Paint paint, const engine::Transform& toWorld,
              const engine::Rect& area, float border = 0) const;

private:
    std::string name_;
    engine::TextureRegion region_;
    float density_ = 1;
    bool sliced_ = false;
};

}  // namespace widgets
