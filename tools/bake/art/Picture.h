#pragma once

#include <memory>

#include "../Source.h"

struct SDL_Surface;

namespace bake {

/// RGBA pixels with straight alpha.
class Picture {
public:
    /// A transparent picture.
    Picture(int width, int height);
    static Picture fromSvg(const std::string& svg);
    static Picture decode(const Bytes& file);

    int width() const;
    int height() const;
    /// 0xRRGGBBAA.
    std::uint32_t pixel(int x, int y) const;

    /// Replaces the pixels under `other`.
    void paste(const Picture& other, int x, int y);
    /// Blends `other` over this picture, which should be opaque.
    void draw(const Picture& other, int x, int y);

    /// The file for a name ending in ".png", ".jpg" or ".bmp" (24 bits, magenta where transparent).
    Bytes encode(const std::string& name) const;

private:
    struct Free {
        void operator()(SDL_Surface* surface) const;
    };
    using Surface = std::unique_ptr<SDL_Surface, Free>;

    explicit Picture(SDL_Surface* surface);
    Surface keyed() const;

    Surface surface_;
};

}  // namespace bake
