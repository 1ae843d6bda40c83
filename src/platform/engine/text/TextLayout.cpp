/*
 * Breaks text into measured lines. Each paragraph between newlines is cut by fit, which sums the
 * characters' advances and looks for the last place where mayBreakBetween allows a break.
 */
#include "platform/engine/text/TextLayout.h"

#include <algorithm>

#include "platform/engine/text/Font.h"
#include "platform/engine/text/Utf8.h"

namespace engine {
namespace {

/// From here on come the scripts that are written without spaces.
constexpr char32_t kFirstIdeograph = 0x2E80;
constexpr std::u32string_view kNeverFirst = U"，。、；：？！）》」』】”’…,.;:?!)%";
constexpr std::u32string_view kNeverLast = U"（《「『【“‘(";

// The forbidden places win over the allowed ones: a full stop stays with the ideograph before it.
// A break comes after a space, never before it.
bool mayBreakBetween(char32_t before, char32_t after) {
    if (kNeverFirst.find(after) != kNeverFirst.npos || kNeverLast.find(before) != kNeverLast.npos) return false;
    return before == U' ' || before >= kFirstIdeograph || after >= kFirstIdeograph;
}

/// How many characters of the paragraph go on its first line: at least one. Spaces may hang over the edge.
size_t fit(std::u32string_view paragraph, Font& font, float fontSize, float width) {
    // Keeps text that measures just the width from wrapping through float error.
    constexpr float kRounding = 0.01f;
    float used = 0;
    size_t lastBreak = 0;
    for (size_t i = 0; i < paragraph.size(); ++i) {
        used += font.advance(paragraph[i]) * fontSize;
        if (i == 0 || paragraph[i] == U' ') continue;
        if (mayBreakBetween(paragraph[i - 1], paragraph[i])) lastBreak = i;
        // With 10 units a character and a width of 50, "ab cdef" overflows at "e" and breaks after
        // the space, at 3; "abcdefg" has no such place and is cut at 5.
        if (used > width + kRounding) return lastBreak > 0 ? lastBreak : i;
    }
    return paragraph.size();
}

}  // namespace

TextLayout TextLayout::of(std::string_view text, const TextStyle& style, float wrapWidth) {
    Font& font = Font::named(style.font);
    TextLayout layout;
    layout.fontSize = std::max(style.size, 1.0f);
    layout.lineHeight = std::ceil(font.lineHeight() * layout.fontSize);
    // The font measures are already set, so a layout without lines still has a line height.
    if (text.empty()) return layout;

    const std::u32string characters = utf8::decode(text);
    // The <= gives a final newline an empty line of its own: "a\n" makes two lines.
    for (size_t begin = 0; begin <= characters.size();) {
        const size_t end = std::min(characters.find(U'\n', begin), characters.size());
        std::u32string_view rest = std::u32string_view(characters).substr(begin, end - begin);
        do {
            std::u32string_view line =
                wrapWidth > 0 ? rest.substr(0, fit(rest, font, layout.fontSize, wrapWidth)) : rest;
            // Shortened before the spaces are trimmed, so that only a line with text left after it
            // loses them.
            rest.remove_prefix(line.size());
            while (!rest.empty() && line.ends_with(U' ')) line.remove_suffix(1);
            float width = 0;
            for (char32_t character : line) width += font.advance(character) * layout.fontSize;
            layout.lines.push_back({utf8::encode(line), width});
            layout.size.width = std::max(layout.size.width, std::ceil(width));
        } while (!rest.empty());
        begin = end + 1;
    }
    // Spacing stands only between lines: three lines of 20 with a spacing of 4 make 3 * 24 - 4 =
    // 68.
    layout.size.height =
        static_cast<float>(layout.lines.size()) * (layout.lineHeight + style.lineSpacing) - style.lineSpacing;
    return layout;
}

}  // namespace engine
