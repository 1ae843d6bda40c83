#pragma once

#include "platform/engine/render/Image.h"
#include "platform/engine/text/TextLayout.h"

namespace engine {

/// Turns laid-out text into pixels.
struct TextPainter {
    struct Line {
        std::string text;
        Vec2 topLeft;  ///< in pixels from the picture's top left
    };

    std::vector<Line> lines;
    TextStyle style;
    float density = 1;  ///< pixels to a unit of the style's measures
    int width = 0;
    int height = 0;

    Image paint() const;
};

}  // namespace engine
