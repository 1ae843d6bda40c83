#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Color.h"
#include "platform/engine/base/Geometry.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    static constexpr float kDefaultSize = 14;

    std::string font;  ///< a font file; anything else is the system font
    float size = kDefaultSize;
    Color4B color = color::kWhite;
    bool bold = false;
    bool underline = false;
    float lineSpacing = 0;
    float outlineWidth = 0;
    Color4B outlineColor;
    Color4B shadowColor;
    Vec2 shadowOffset;

    bool operator==(const TextStyle&) const = default;
};

/// Text broken into lines and measured. Needs no graphics.
struct TextLayout {
    struct Line {
        std::string text;
        float width = 0;
    };

    std::vector<Line> lines;
    float fontSize = 0;
    float lineHeight = 0;
    Size size;

    /// Breaks at newlines and, with a width, between words or Chinese characters. Empty text has no lines.
    static TextLayout of(std::string_view text, const TextStyle& style, float wrapWidth = 0);
};

}  // namespace engine
