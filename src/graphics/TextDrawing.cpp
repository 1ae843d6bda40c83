/*
 * Draws and measures UTF-8 text with a pixel font, and converts between UTF-8 and 16-bit units.
 * Text is first turned into units, each unit is looked up in the font, and the glyph's set bits
 * are plotted in the current colour. Marks inside the text change that colour as drawing goes
 * along, so `color` may differ after a call, while `baseColor` is what a closing bracket returns
 * to. Measuring shares the conversion and the glyph lookup but does not interpret marks.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "graphics/DBufferGraphics.h"
#include "graphics/TextPalette.h"

namespace {

constexpr int kLineGap = 10;
constexpr int kColorMarkLength = 4;

// The early return matters: a length of 0 would make MoreUTF8ToUCS look for a terminator, which a
// string_view need not have. A byte yields at most one unit, so size + 1 leaves room for the
// terminator, which the resize then cuts off.
std::u16string toUnits(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    std::u16string units(text.size() + 1, u'\0');
    units.resize(DBufferGraphics::MoreUTF8ToUCS(text.data(), length, units.data(), length + 1));
    return units;
}

// Colour marks and line feeds count like other characters, and no spacing is added. A unit without
// a glyph counts as font->width, as in drawString.
int measure(std::string_view text, const DPixelFont* font) {
    if (!font) return 0;
    int width = 0;
    for (const char16_t unit : toUnits(text)) {
        const auto* glyph = font->findGlyphItem(unit);
        width += glyph ? glyph->width : font->width;
    }
    return width;
}

/// A character that is no digit below `limit` leaves the coordinate as it was.
void readPaletteDigit(char16_t unit, std::size_t limit, std::size_t& coordinate) {
    // The position found is the digit's value, so 'A' gives 10. Any other character, lower-case
    // letters included, gives npos, which is above every limit.
    const std::size_t digit = std::u16string_view(u"0123456789ABCDEF").find(unit);
    if (digit < limit) coordinate = digit;
}

}  // namespace

// Each bitmap byte holds eight pixels, leftmost in the highest bit. With a stride of 2, byte 5 is
// row 2, starting at column x + 8.
void DBufferGraphics::drawGlyph(const Surface& target, const DPixelFont::GlyphItem& glyph, int x, int y) {
    const int stride = glyph.bytesPerRow();
    const int rows = stride > 0 ? static_cast<int>(glyph.bitmap.size()) / stride + 1 : 0;
    touch(Edges::of(x, y, stride * 8, rows).intersect(target.bounds));
    for (int i = 0; i < static_cast<int>(glyph.bitmap.size()); ++i) {
        auto bits = static_cast<std::uint8_t>(glyph.bitmap[i]);
        // `bits` is eight bits wide, so shifting pushes the used bits out and the loop ends after
        // the last set one.
        for (int column = x + i % stride * 8; bits != 0; bits <<= 1, ++column) {
            if (bits & 0x80) plot(target, column, y + i / stride);
        }
    }
}

void DBufferGraphics::drawString(std::string_view text, int x, int y, int spacing) {
    const Surface target = surface();
    if (!font || y + font->height < 0 || y > target.bounds.bottom) return;

    const std::u16string units = toUnits(text);
    // Gives zero past the end, so a mark cut short or standing last in the text reads nothing
    // outside it.
    const auto unitAt = [&](std::size_t index) { return index < units.size() ? units[index] : u'\0'; };
    std::size_t paletteRow = 0;
    std::size_t paletteColumn = 0;
    int penX = x;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // What follows a mark is always drawn, even if it looks like another mark.
        if (units[i] == u'[' && unitAt(i + 1) == u'C') {
            readPaletteDigit(unitAt(i + 2), std::size(kTextPalette), paletteRow);
            readPaletteDigit(unitAt(i + 3), std::size(kTextPalette[0]), paletteColumn);
            color = Pixel::fromRgb(kTextPalette[paletteRow][paletteColumn]);
            // Moves to the character after the mark: "[C12Hi]!" draws "Hi" with palette row 1,
            // column 2, and "!" in baseColor.
            i += kColorMarkLength;
        } else if (units[i] == u']') {
            color = baseColor;
            ++i;
        }

        const auto* glyph = font->findGlyphItem(unitAt(i));
        const bool lineFeed = unitAt(i) == u'\n';
        if (lineFeed) {
            penX = x;
            y += font->height + kLineGap;
        }
        const int advance = lineFeed ? 0 : glyph ? glyph->width : font->width;
        if (glyph && penX >= target.bounds.right) return;
        const bool offLeft = glyph && penX + advance < 0;
        if (glyph && !lineFeed && !offLeft) drawGlyph(target, *glyph, penX, y);
        penX += offLeft ? advance : advance + spacing;
    }
}

// Draws the text four times in the background colour, one pixel off to each side, and then the
// face on top, so the face has to come last.
void DBufferGraphics::drawString_frame(std::string_view text, int x, int y) {
    const Pixel face = color;
    const auto pass = [&](Pixel ink, int offsetX, int offsetY) {
        // baseColor changes too, so that a closing bracket returns to this pass's ink.
        color = baseColor = ink;
        drawString(text, x + offsetX, y + offsetY);
    };
    pass(backgroundColor, -1, 0);
    pass(backgroundColor, 1, 0);
    pass(backgroundColor, 0, -1);
    pass(backgroundColor, 0, 1);
    pass(face, 0, 0);
    // Marks in the text may have left another colour behind.
    color = face;
}

int DBufferGraphics::getStringWidth(std::string_view text) const {
    return measure(text, font);
}
int DBufferGraphics::getStringFontWidth(std::string_view text, int slot) {
    return measure(text, GUI_GetPixelFont(slot));
}

int DBufferGraphics::getStringFontHeight(std::string_view text, int slot) {
    if (text.empty()) return 0;
    const int rows = static_cast<int>(std::ranges::count(text, '\n')) + 1;
    const int height = GUI_GetPixelFont(slot)->height;
    // Uses the same line step as drawString: three rows of height 12 give 3 * 12 + 2 * 10 = 56.
    return rows * height + (rows - 1) * kLineGap;
}

// A sourceLength of zero or less means that the source is zero-terminated. The result is always
// terminated, and the count returned leaves the terminator out.
int DBufferGraphics::MoreUTF8ToUCS(const char* source, int sourceLength, char16_t* destination, int capacity) {
    if (!source || capacity <= 0) return 0;
    const char* end = source + (sourceLength > 0 ? sourceLength : std::strlen(source));
    const auto next = [&]() -> int { return source < end ? static_cast<unsigned char>(*source++) : 0; };

    int count = 0;
    while (source < end && count + 1 < capacity) {
        const int lead = next();
        if (lead < 0x80) {
            destination[count++] = static_cast<char16_t>(lead);
        } else if (lead < 0xF0) {
            const int second = next();
            // next() gives 0 at the end of the source, so a sequence cut off there produces no
            // unit.
            if (second == 0) continue;
            if (lead < 0xE0) {
                destination[count++] = static_cast<char16_t>((lead & 0x1F) << 6 | (second & 0x3F));
            } else if (const int third = next()) {
                // The cast drops the lead's marker bits: E4 B8 AD gives 0x4000 | 0xE00 | 0x2D =
                // 0x4E2D.
                destination[count++] = static_cast<char16_t>(lead << 12 | (second & 0x3F) << 6 | (third & 0x3F));
            }
        }
    }
    destination[count] = u'\0';
    return count;
}

int DBufferGraphics::MoreUCSToUTF8(const char16_t* source, int count, char* destination, int capacity) {
    if (!source || capacity <= 0) return 0;
    constexpr int kLeadMarks[] = {0x00, 0xC0, 0xE0};
    int written = 0;
    for (const char16_t unit : std::u16string_view(source, count > 0 ? count : MoreUCSStrlen(source))) {
        int trailing = unit < 0x80 ? 0 : unit < 0x800 ? 1 : 2;
        // Stops before a character that would not fit whole together with the terminator, so the
        // output never ends in half a sequence.
        if (written + trailing + 1 >= capacity) break;
        // The number of trailing bytes selects the lead mark: 0x4E2D has two, giving E4, then B8
        // and AD from the loop.
        destination[written++] = static_cast<char>(kLeadMarks[trailing] | unit >> (6 * trailing));
        while (trailing-- > 0) destination[written++] = static_cast<char>(0x80 | (unit >> (6 * trailing) & 0x3F));
    }
    destination[written] = '\0';
    return written;
}

int DBufferGraphics::MoreUCSStrlen(const char16_t* source) {
    return source ? static_cast<int>(std::char_traits<char16_t>::length(source)) : 0;
}
