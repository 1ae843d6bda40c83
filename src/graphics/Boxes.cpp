/*
 * Draws titled frames, tiled bars and boxes of text straight onto the graphics object it is given.
 * The bars share one path: amounts are scaled to pixel widths, then laid as whole tiles with a
 * clipped one at the end. Wrapped text is first cut into lines without drawing, so a caller can
 * measure a box by the same lines that are drawn later. The colour is state of the graphics
 * object, so each routine sets its own before it draws lines or text.
 */
#include "graphics/Boxes.h"

#include <algorithm>

#include "core/Arithmetic.h"
#include "core/TextUtils.h"
#include "graphics/DBufferGraphics.h"

namespace {

constexpr int kFrameBrown = 0x563D2E;
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
constexpr int kTileSide = 8;

// One negative component is enough to choose the fallback; the other two are then ignored.
void setColorOr(DBufferGraphics* graphics, int r, int g, int b, int fallback) {
    if (r < 0 || g < 0 || b < 0) {
        graphics->setColor_RGB(fallback);
    } else {
        graphics->setColor_R_G_B(r, g, b);
    }
}

/// Just outside the rectangle.
void drawFrame(DBufferGraphics* graphics, int x, int y, int w, int h) {
    // With x = 10 and w = 80 the sides stand at 9 and 90, which leaves pixels 10 to 89 to the
    // content.
    graphics->setColor_RGB(kFrameBrown).drawRect(x - 1, y - 1, x + w, y + h);
}

void drawGroup(DBufferGraphics* graphics, std::string_view title, int x0, int y0, int x1, int y1, bool closed,
               int titleColor) {
    constexpr int kGapStart = 4;
    graphics->setColor_RGB(kFrameBrown);
    graphics->drawLine(x0, y0, x0 + kGapStart, y0);
    // The top line resumes after a gap as wide as the title: for x0 = 10 and a title of 30 pixels
    // it runs from 10 to 14, then from 44 to x1.
    graphics->drawLine(x0 + kGapStart + graphics->getStringWidth(title), y0, x1, y0);
    graphics->drawLine(x0, y0, x0, y1);
    graphics->drawLine(x1, y0, x1, y1);
    if (closed) graphics->drawLine(x0, y1, x1, y1);
    graphics->setColor_RGB(titleColor).drawString(title, x0 + 6, y0 - 7);
}

void drawWholeTiles(DBufferGraphics* graphics, const QVImage* tile, int x, int y, int width) {
    // The division drops the remainder: a width of 20 gets two tiles, and its last 4 pixels stay
    // bare.
    for (int i = 0; i < width / kTileSide; ++i) graphics->drawImage(tile, x + i * kTileSide, y, kDrawOpaque);
}

void drawBarPart(DBufferGraphics* graphics, const QVImage* tile, int x, int y, int width) {
    drawWholeTiles(graphics, tile, x, y, width);
    if (width % kTileSide == 0) return;
    // The last tile is drawn whole but clipped to the bar: for a width of 20 it starts at x + 16
    // and shows 4 of its 8 pixels. The clip is reset so that it does not cut what is drawn next.
    graphics->setClip(x, y, width, kTileSide);
    graphics->drawImage(tile, x + width / kTileSide * kTileSide, y, kDrawOpaque);
    graphics->resetClip();
}

void drawBarParts(DBufferGraphics* graphics, const QVImage* fillImage, const QVImage* restImage, int value, int extra,
                  int scale, int x, int y, int width) {
    // The product is taken in 64 bits, as an amount times the width may overflow an int. A value
    // of 30 and an extra of 20 on a scale of 100 and a width of 80 give 24 and 16 pixels.
    const auto widthOf = [&](std::int64_t amount) { return saturatingCast<int>(divideOrZero(amount * width, scale)); };
    drawBarPart(graphics, fillImage, x, y, widthOf(value));
    drawBarPart(graphics, restImage, x + widthOf(value), y, widthOf(extra));
}

/// The boxes know ASCII and the three-byte characters of the CJK range, which are twice as wide.
bool isWide(char lead) {
    // Without the cast, a lead byte of 0x80 or more would be negative where char is signed, and
    // would pass for ASCII.
    return static_cast<unsigned char>(lead) >= 0x80;
}
std::string_view firstCharacter(std::string_view text) {
    // The text must not be empty, as `front` reads its first byte. A character cut short at the
    // end yields the bytes that are left.
    return text.substr(0, isWide(text.front()) ? 3 : 1);
}

/// A line of a box: what is drawn, and how much of the text it takes, the spaces where it breaks included.
struct Line {
    std::string_view drawn;
    std::size_t taken = 0;
};

/// The first line of the text in `room` half cells. It breaks at a space or beside a wide character, and inside a word
/// only where the word alone is longer than the line; the spaces at the break are on neither line. It takes at least
/// one character, so that even the narrowest box comes to an end.
Line firstLine(std::string_view text, int room) {
    const auto mayBreakBefore = [text](std::size_t at) {
        // Reads the byte before `at`, so `at` must be above 0. The last byte of a wide character
        // also has its high bit set, so `isWide` holds for it too.
        return text[at] == ' ' || text[at - 1] == ' ' || isWide(text[at]) || isWide(text[at - 1]);
    };
    std::size_t length = 0, lastBreak = 0;
    while (length < text.size()) {
        if (length > 0 && mayBreakBefore(length)) lastBreak = length;
        room -= isWide(text[length]) ? 2 : 1;
        // In a room of 4, "ab cde" overflows at "d" and goes back to the break before "c", while
        // "abcdef" has no break and is cut after "abcd". The test of `length` lets the first
        // character through whatever the room.
        if (room < 0 && length > 0) {
            if (lastBreak > 0) length = lastBreak;
            break;
        }
        length += firstCharacter(text.substr(length)).size();
    }
    // `taken` grows over the spaces after the break while `drawn` loses those at its end, so "ab
    // cde" gives "ab" drawn and 3 bytes taken.
    Line line{text.substr(0, length), length};
    while (line.taken < text.size() && text[line.taken] == ' ') ++line.taken;
    while (!line.drawn.empty() && line.drawn.back() == ' ') line.drawn.remove_suffix(1);
    return line;
}

}  // namespace

void drawGroupbox(DBufferGraphics* graphics, std::string_view title, int x0, int y0, int x1, int y1, bool whiteTitle) {
    drawGroup(graphics, title, x0, y0, x1, y1, true, whiteTitle ? kWhite : kBlack);
}

void drawGroupboxWithoutBottomLine(DBufferGraphics* graphics, std::string_view title, int x0, int y0, int x1, int y1) {
    drawGroup(graphics, title, x0, y0, x1, y1, false, kWhite);
}

void drawColorBar(DBufferGraphics* graphics, const QVImage* fillImage, const QVImage* restImage, int value, int maximum,
                  int extra, int x, int y, int width, int height, bool showText, const QVImage* backImage, int r, int g,
                  int b) {
    if (backImage) {
        drawWholeTiles(graphics, backImage, x, y, width);
    } else {
        drawFrame(graphics, x, y, width, height);
    }
    // The scale is `maximum` itself, so the bar stays within `width` only while the sum is no more
    // than `maximum`. It comes after the backing, which would otherwise cover it.
    drawBarParts(graphics, fillImage, restImage, value, extra, maximum, x, y, width);
    setColorOr(graphics, r, g, b, kWhite);
    if (showText) graphics->drawString(ChessSprintf("%d%s%d", value + extra, "/", maximum), x + width - 40, y - 2);
}

void drawColorBar(DBufferGraphics* graphics, const QVImage* fillImage, const QVImage* restImage, int value, int maximum,
                  int extra, int x, int y, int width, int height) {
    graphics->setColor_RGB(kFrameBrown);
    // Only the top and left sides are drawn here, unlike `drawFrame`.
    graphics->drawLine(x - 1, y - 1, x + width, y - 1);
    graphics->drawLine(x - 1, y - 1, x - 1, y + height);
    // With a maximum of 100, a value of 90 and an extra of 30 the scale becomes 120, and a width
    // of 80 is filled by 60 and 20 pixels.
    drawBarParts(graphics, fillImage, restImage, value, extra, std::max(maximum, value + extra), x, y, width);
    const char* sum = ChessSprintf("%d", value + extra);
    graphics->setColor_RGB(kWhite).drawString(sum, x + width / 2 - graphics->getStringWidth(sum) / 2, y + 4);
}

void drawColorBar(DBufferGraphics* graphics, const QVImage* fillImage, const QVImage* restImage, int value, int maximum,
                  int extra, int x, int y, int width, int height, const char* label) {
    drawFrame(graphics, x, y, width, height);
    drawBarParts(graphics, fillImage, restImage, value, extra, std::max(maximum, value + extra), x, y, width);
    graphics->setColor_RGB(kWhite);
    if (label) graphics->drawString(label, x + width - 30, y - 2);
}

void drawStaticBox(DBufferGraphics* graphics, const char* text, int x, int y, int w, int h, bool framed, int r, int g,
                   int b) {
    if (framed) drawFrame(graphics, x, y, w, h);
    // Set after the frame, which leaves its own brown as the current colour. The height bounds the
    // frame alone: lines that do not fit are still drawn below it.
    setColorOr(graphics, r, g, b, kBlack);

    // The font's nominal width is also the line pitch.
    const int cell = graphics->getCurrFontWidth();
    for (const std::string_view line : staticBoxLines(text ? text : "", w, cell)) {
        graphics->drawString(line, x, y);
        y += cell;
    }
}

std::vector<std::string_view> staticBoxLines(std::string_view text, int w, int cell) {
    std::vector<std::string_view> lines;
    for (std::string_view rest = text; !rest.empty();) {
        // Room is counted in half cells: a width of 100 and a cell of 16 give 6 cells, so 12 ASCII
        // characters or 6 wide ones. The lines are views into `text`, which must outlive them.
        const Line line = firstLine(rest, divideOrZero(w, cell) * 2);
        lines.push_back(line.drawn);
        rest.remove_prefix(line.taken);
    }
    return lines;
}

void drawStaticBox_vertical(DBufferGraphics* graphics, const char* text, int x, int y, int w, int h, bool framed,
                            int maxLines) {
    if (framed) drawFrame(graphics, x, y, w, h);
    graphics->setColor_RGB(kWhite);

    // Centres a column one font width wide: in a box of 40 with a font of 16 it starts 12 pixels
    // in. Narrow characters start at the same left edge as wide ones.
    const int left = x + (w - graphics->getCurrFontWidth()) / 2;
    std::string_view rest = text ? text : "";
    for (int line = 0; !rest.empty() && (maxLines == 0 || line < maxLines); ++line) {
        const std::string_view character = firstCharacter(rest);
        graphics->drawString(character, left, y + graphics->getCurrFontHeight() * line - 1);
        rest.remove_prefix(character.size());
    }
}
