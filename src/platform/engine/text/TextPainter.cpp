/*
 * Draws text in two stages: paint first gathers the glyphs of all lines, with bold and underline,
 * in a coverage mask, then colours that mask into the image as shadow, outline and letters, each
 * over the one before. The mask knows no colour, so one set of letters serves all three.
 */
#include "platform/engine/text/TextPainter.h"

#include <algorithm>

#include "platform/engine/text/Font.h"
#include "platform/engine/text/Utf8.h"

namespace engine {
namespace {

constexpr float kBoldPerSize = 1.0f / 24;
constexpr float kUnderlinePerSize = 1.0f / 16;

int rounded(float value) {
    return static_cast<int>(std::lround(value));
}

/// How much of each pixel the letters cover.
struct Mask {
    int width, height;
    std::vector<uint8_t> values;

    Mask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h) {}

    // Keeps the larger amount instead of adding, so overlapping glyphs and repeated stamps do not
    // grow darker at their soft edges. Places outside the mask are ignored, which clips glyphs at
    // the border.
    void cover(int x, int y, int amount) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t& value = values[static_cast<size_t>(y) * width + x];
        if (amount > value) value = static_cast<uint8_t>(amount);
    }

    template <class Visit>
    void forEachCovered(Visit visit) const {
        const uint8_t* value = values.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, ++value) {
                if (*value) visit(x, y, *value);
            }
        }
    }
};

void stamp(Mask& mask, const Font::Glyph& glyph, int penX, int baseline) {
    const uint8_t* amount = glyph.coverage.data();
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x, ++amount) {
            if (*amount) mask.cover(penX + glyph.left + x, baseline + glyph.top + y, *amount);
        }
    }
}

Mask widened(const Mask& mask, float radius) {
    Mask result(mask.width, mask.height);
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Full weight up to the radius, then fading to nothing over one more pixel. For radius
            // 1.5, the offset (1, 1) gets 255 and (2, 0) gets half, 128.
            const int weight = rounded(255 * std::min(radius + 1 - Vec2(dx, dy).length(), 1.0f));
            if (weight <= 0) continue;
            mask.forEachCovered([&](int x, int y, int amount) { result.cover(x + dx, y + dy, amount * weight / 255); });
        }
    }
    return result;
}

void fill(Image& image, const Mask& mask, Color4B ink, int dx = 0, int dy = 0) {
    mask.forEachCovered([&](int x, int y, int amount) {
        const Color4B below = image.at(x + dx, y + dy);
        const int over = ink.a * amount / 255;
        const int under = below.a * (255 - over) / 255;
        // Must come before mix, which would divide by zero where both layers are transparent.
        if (over == 0) return;
        // Weighs the colours by their share of the alpha: over a transparent pixel, under is 0 and
        // the ink keeps its pure colour.
        const auto mix = [&](int top, int bottom) { return (top * over + bottom * under) / (over + under); };
        image.set(x + dx, y + dy, {mix(ink.r, below.r), mix(ink.g, below.g), mix(ink.b, below.b), over + under});
    });
}

}  // namespace

Image TextPainter::paint() const {
    Font& font = Font::named(style.font);
    const float pixelSize = style.size * density;
    // Bold is the same glyph stamped again, one pixel further right each time: at 48 pixels
    // boldness is 2, which makes three stamps.
    const int boldness = style.bold ? std::max(1, rounded(pixelSize * kBoldPerSize)) : 0;
    const int underline = style.underline ? std::max(1, rounded(pixelSize * kUnderlinePerSize)) : 0;

    Mask letters(width, height);
    for (const Line& line : lines) {
        const int baseline = rounded(line.topLeft.y + font.ascent() * pixelSize);
        float pen = line.topLeft.x;
        for (char32_t character : utf8::decode(line.text)) {
            const Font::Glyph& glyph = font.glyph(character, pixelSize);
            // The pen stays fractional and is rounded for each glyph, so rounding errors do not
            // add up along the line.
            for (int shift = 0; shift <= boldness; ++shift) stamp(letters, glyph, rounded(pen) + shift, baseline);
            pen += font.advance(character) * pixelSize;
        }
        // The bar lies its own thickness below the baseline: at 48 pixels it is 3 thick and fills
        // the rows baseline + 3 to + 5. Being part of the letters, it gets outline and shadow too.
        for (int y = baseline + underline; y < baseline + 2 * underline; ++y) {
            for (int x = rounded(line.topLeft.x); x < rounded(pen); ++x) letters.cover(x, y, 255);
        }
    }

    const bool outlined = style.outlineWidth > 0;
    const Mask silhouette = outlined ? widened(letters, style.outlineWidth * density) : letters;
    Image image(width, height);
    if (style.shadowColor.a > 0) {
        // The offset's y goes up and the image's rows go down, hence the minus: {2, -2} at density
        // 2 moves the shadow 4 right and 4 down.
        fill(image, silhouette, style.shadowColor, rounded(style.shadowOffset.x * density),
             -rounded(style.shadowOffset.y * density));
    }
    if (outlined) fill(image, silhouette, style.outlineColor);
    fill(image, letters, style.color);
    return image;
}

}  // namespace engine
