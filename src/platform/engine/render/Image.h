#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Color.h"

namespace engine {

/// A picture in memory: RGBA bytes with straight (not premultiplied) alpha, top row first.
struct Image {
    int width = 0;
    int height = 0;
    bool hasAlpha = true;  ///< whether the source had transparency; there are four bytes to a pixel either way
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h, Color4B fill = {});

    /// PNG, JPEG or BMP bytes; nothing when they are no picture. Safe on any thread.
    static std::optional<Image> decode(const void* bytes, size_t size);
    /// A file on the search paths.
    static std::optional<Image> load(const std::string& file);
    bool savePng(const std::string& path) const;

    /// Transparent outside the picture.
    Color4B at(int x, int y) const;
    void set(int x, int y, Color4B value);
};

}  // namespace engine
