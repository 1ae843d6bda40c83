/*
 * Paints points, lines and rectangles into one block of pixels in memory and tells a texture which
 * parts changed. A drawing method crops its box to the screen, reports it to touch() and writes
 * through the surface() of the moment; postScreen then hands the reported boxes to the texture.
 * The same reports tell which parts of a picture laid earlier must be laid again. Row length and
 * bounds come from ChessViewTool on each call, so a new screen width gives the same memory another
 * layout, and the clip has to be reset with it.
 */
#include "graphics/DBufferGraphics.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "graphics/ChessViewTool.h"
#include "platform/engine/render/Texture.h"

namespace {

/// Halves the alpha too, but keeps its top bit: opaque stays opaque, and clear stays clear.
void halve(Pixel& pixel) {
    pixel.mapColor([](int value) { return value / 2; });
    // 255 gives 127 | 128 = 255, 200 gives 100 | 128 = 228, and 100 gives 50.
    pixel.a = static_cast<std::uint8_t>(pixel.a / 2 | (pixel.a & 0x80));
}

}  // namespace

DBufferGraphics::DBufferGraphics(int width, int height)
    : pixels(static_cast<std::size_t>(width) * (height + 1)), clip{0, 0, width, height} {
    const Edges screen = screenEdges();
    // The buffer starts clear; as with every frame, it is copied once something shows it or draws on it.
    texture = engine::Texture::createWithPixels(nullptr, 0, 0);
    // The texture keeps the address of the pixels to read them later, so the vector must never be
    // resized.
    texture->updatePixelsLater(pixels.data(), screen.right, screen.bottom);
}

// Boxes that do not meet give a result with right <= left or bottom <= top, so callers test
// isEmpty() before using its size.
DBufferGraphics::Edges DBufferGraphics::Edges::intersect(const Edges& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

DBufferGraphics::Edges DBufferGraphics::Edges::unite(const Edges& other) const {
    // An empty box must not take part: the default one at 0, 0 would stretch the result to the
    // screen's corner.
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

// The first box that overlaps the area grows around it. The grown box may then overlap others,
// which are not merged, so a pixel can lie in more than one box.
void DBufferGraphics::Boxes::add(const Edges& area) {
    if (area.isEmpty()) return;
    const auto size = [](const Edges& box) {
        return static_cast<std::int64_t>(box.right - box.left) * (box.bottom - box.top);
    };
    for (Edges& box : boxes) {
        if (&box == boxes.data() + count) break;
        if (!box.intersect(area).isEmpty()) return void(box = box.unite(area));
    }
    if (count < kMost) return void(boxes[count++] = area);
    // All the boxes are in use here, so the search may cover the whole array. A 10 by 10 box
    // joined with an equal one 10 pixels to its right becomes 30 by 10 and grows by 200; the box
    // with the smallest such growth takes the area.
    Edges* nearest =
        std::ranges::min_element(boxes, {}, [&](const Edges& box) { return size(box.unite(area)) - size(box); });
    *nearest = nearest->unite(area);
}

// Every write to the screen has to be reported here. Otherwise a picture laid earlier would not be
// repaired at that place, and postScreen would not name it to the texture. Reporting too much only
// costs extra work.
void DBufferGraphics::touch(const Edges& area) {
    if (area.isEmpty()) return;
    for (Laid& picture : laid) picture.drawnSince.add(area);
    posted.add(area);
    pixelsDrawn += static_cast<std::uint64_t>(area.right - area.left) * (area.bottom - area.top);
}

// Records the returned parts as laid, so the caller must really write them. If a figure covered
// 100..148 on both axes since the background was laid, laying the background again returns that
// box alone, and a further call with nothing drawn in between returns none.
DBufferGraphics::Boxes DBufferGraphics::partsToLay(const QVImage& image, int x, int y, const Surface& target,
                                                   const Edges& area) {
    const auto same = [&](const Laid& picture) {
        // The pitch belongs to the match because another row length puts the same coordinates at
        // other addresses.
        return picture.image == &image && picture.stamp == image.getStamp() && picture.x == x && picture.y == y &&
               picture.pitch == target.pitch && picture.area == area;
    };
    auto* found = std::ranges::find_if(laid, same);
    Boxes parts;
    if (found != laid.end()) {
        for (const Edges& box : found->drawnSince.all()) parts.add(area.intersect(box));
    } else {
        // No match: the entries are reused in turn, the one filled longest ago first, and the
        // whole area has to be laid.
        found = &laid[nextLaid];
        nextLaid = (nextLaid + 1) % kLaidKept;
        *found = {&image, image.getStamp(), x, y, target.pitch, area, {}};
        parts.add(area);
    }
    for (const Edges& part : parts.all()) touch(part);
    // Must follow the touch() calls, which add these parts to this picture's own list as well;
    // cleared earlier, the picture would be laid again next time for nothing.
    found->drawnSince = {};
    return parts;
}

DBufferGraphics::Edges DBufferGraphics::screenEdges() const {
    const ChessViewTool* view = ChessViewTool::getInstance();
    const int width = view->getScreenWidth();
    // Also keeps the division below from dividing by zero. A buffer made 640 by 400 holds 640 *
    // 401 = 256640 pixels, so a screen 900 wide gets at most 285 rows.
    if (width <= 0) return {};
    // A screen larger than the buffer loses its bottom rows.
    return {0, 0, width, std::clamp(view->getScreenHeight(), 0, static_cast<int>(pixels.size() / width))};
}

DBufferGraphics::~DBufferGraphics() {
    // A waiting update still points into pixels, which are freed after this, while the texture may
    // have other holders.
    texture->copyPending();
}

// Call it before writing any pixel: outside a frame it first lets the texture copy what was
// posted, which the drawing would otherwise overwrite.
DBufferGraphics::Surface DBufferGraphics::surface() {
    if (!paintingFrame) texture->copyPending();
    const Edges screen = screenEdges();
    return {pixels.data(), screen.right, screen};
}

void DBufferGraphics::startFrame() {
    paintingFrame = true;
}

void DBufferGraphics::postScreen() {
    paintingFrame = false;
    const Edges screen = screenEdges();
    // Of a screen that kept its size, only what was written may have changed.
    if (std::exchange(postedScreen, screen) != screen) {
        // The whole screen is handed over, so the separate boxes are no longer needed.
        posted = {};
        return texture->updatePixelsLater(pixels.data(), screen.right, screen.bottom);
    }
    std::array<engine::Rect, Boxes::kMost> written;
    std::size_t count = 0;
    for (const Edges& box : posted.all())
        written[count++] = engine::Rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    posted = {};
    texture->updatePixelsLater(pixels.data(), screen.right, screen.bottom, std::span(written.data(), count));
}

void DBufferGraphics::resetBuffer() {
    if (!paintingFrame) texture->copyPending();
    std::memset(static_cast<void*>(pixels.data()), 0, pixels.size() * sizeof(Pixel));
    // Wipes out the pictures laid before as well, so they are due again in full.
    touch(screenEdges());
}

Pixel DBufferGraphics::getPixel(int x, int y) const {
    const Edges screen = screenEdges();
    return screen.contains(x, y) ? pixels[y * screen.right + x] : Pixel{};
}

DBufferGraphics& DBufferGraphics::setColor_R_G_B(int r, int g, int b) {
    color = baseColor = Pixel::opaque(r, g, b);
    return *this;
}

DBufferGraphics& DBufferGraphics::setColor_RGB(int rgb) {
    color = baseColor = Pixel::fromRgb(rgb);
    return *this;
}

DBufferGraphics& DBufferGraphics::setBgColor_R_G_B(int r, int g, int b) {
    backgroundColor = Pixel::opaque(r, g, b);
    return *this;
}

DBufferGraphics& DBufferGraphics::setBgColor_RGB(int rgb) {
    backgroundColor = Pixel::fromRgb(rgb);
    return *this;
}

void DBufferGraphics::setClip(int x, int y, int w, int h) {
    // Cropped to the screen of this moment; after a change of screen size the clip is out of date
    // until it is set or reset. setClip(-10, 0, 50, 20) leaves columns 0 to 39 for images.
    clip = Edges::of(x, y, std::max(w, 0), std::max(h, 0)).intersect(screenEdges());
}

void DBufferGraphics::resetClip() {
    clip = screenEdges();
}

void DBufferGraphics::drawPoint(int x, int y) {
    const Surface target = surface();
    touch(Edges::of(x, y, 1, 1).intersect(target.bounds));
    plot(target, x, y);
}

void DBufferGraphics::drawLine(int x0, int y0, int x1, int y1) {
    // Moving the end points of a line that misses the clip altogether would drag it onto the clip's edge.
    if (std::max(x0, x1) < clip.left || std::min(x0, x1) > clip.right) return;
    if (std::max(y0, y1) < clip.top || std::min(y0, y1) > clip.bottom) return;
    // Shortens lines given from left to right and top to bottom; for other directions plot() drops
    // what lies outside. With the clip's left edge at 0, a line from (-50, 0) to (100, 100) starts
    // at (0, 0) and so gets steeper.
    x0 = std::max(x0, clip.left);
    y0 = std::max(y0, clip.top);
    x1 = std::min(x1, clip.right);
    y1 = std::min(y1, clip.bottom);

    // The end points are painted too, but a box's right and bottom edges are outside it, hence the
    // + 1.
    touch(
        Edges{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1}.intersect(screenEdges()));

    // The loop walks along x one pixel at a time, so a line taller than wide has its axes swapped
    // to leave no gaps; plot() gets them swapped back.
    const bool steep = std::abs(x1 - x0) < std::abs(y1 - y0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }

    const Surface target = surface();
    const int run = x1 - x0;
    const int rise = 2 * std::abs(y1 - y0);
    const int step = y1 < y0 ? -1 : 1;
    // Whole-number line stepping. From (0, 0) to (4, 2), run and rise are both 4 and error starts
    // at 0, which paints (0,0), (1,1), (2,1), (3,2), (4,2). A line of no length paints one pixel.
    int error = rise - run;
    for (int x = x0, y = y0; x <= x1; ++x) {
        plot(target, steep ? y : x, steep ? x : y);
        if (error >= 0) {
            y += step;
            error -= 2 * run;
        }
        error += rise;
    }
}

// Takes two corners, both painted: drawRect(0, 0, 9, 9) outlines what fillRect(0, 0, 10, 10)
// fills.
void DBufferGraphics::drawRect(int x0, int y0, int x1, int y1) {
    drawLine(x0, y0, x0, y1);
    drawLine(x0, y0, x1, y0);
    drawLine(x1, y0, x1, y1);
    drawLine(x0, y1, x1, y1);
}

void DBufferGraphics::fillRect(int x, int y, int w, int h) {
    const Surface target = surface();
    const Edges area = Edges::of(x, y, w, h).intersect(target.bounds);
    // Needed before the copying: for an empty area the first row may lie outside the buffer, and a
    // negative count would become a huge size in memcpy.
    if (area.isEmpty()) return;
    touch(area);
    Pixel* first = target.row(area.top) + area.left;
    const int count = area.right - area.left;
    std::fill_n(first, count, color);
    for (int row = area.top + 1; row < area.bottom; ++row) {
        std::memcpy(target.row(row) + area.left, first, count * sizeof(Pixel));
    }
}

// Runs `change` on each pixel of the rectangle that is on the screen, with its screen column and
// row. The old pixel is the input, so painting the same place twice applies the effect twice.
template <class Change>
void DBufferGraphics::changeRect(int x, int y, int w, int h, Change change) {
    const Surface target = surface();
    const Edges area = Edges::of(x, y, w, h).intersect(target.bounds);
    touch(area);
    for (int row = area.top; row < area.bottom; ++row) {
        Pixel* line = target.row(row);
        for (int column = area.left; column < area.right; ++column) change(line[column], column, row);
    }
}

void DBufferGraphics::fillTransRect_Black(int x, int y, int w, int h) {
    changeRect(x, y, w, h, [](Pixel& pixel, int, int) { halve(pixel); });
}

void DBufferGraphics::fillTransRect_Grey(int x, int y, int w, int h) {
    changeRect(x, y, w, h, [](Pixel& pixel, int, int) {
        // Alpha is dimmed as well: 255 becomes 223, so unlike with halve() an opaque pixel does
        // not stay opaque.
        const auto dim = [](int value) { return static_cast<std::uint8_t>(value * 7 / 8); };
        pixel.mapColor(dim);
        pixel.a = dim(pixel.a);
    });
}

void DBufferGraphics::fillTransRect_White(int x, int y, int w, int h) {
    changeRect(x, y, w, h, [](Pixel& pixel, int, int) {
        halve(pixel);
        // Halving first leaves at most 127, so the sum ends at 255 at most: 0 becomes 128 and 255
        // stays 255.
        pixel.mapColor([](int value) { return value + 128; });
    });
}

void DBufferGraphics::fillTransRect_TintGreen(int x, int y, int w, int h) {
    changeRect(x, y, w, h, [](Pixel& pixel, int, int) { pixel = {.g = static_cast<std::uint8_t>(pixel.g / 2)}; });
}

void DBufferGraphics::fillTransRect_TintBlue(int x, int y, int w, int h) {
    changeRect(x, y, w, h,
               [](Pixel& pixel, int, int) { pixel = {.r = static_cast<std::uint8_t>(pixel.r / 2), .a = pixel.a}; });
}

void DBufferGraphics::fillCheckerboard(int x, int y, int w, int h, int rgb) {
    // Columns count from the visible left edge but rows from the top of the screen. With x = 10,
    // even rows paint columns 10, 12, 14 and odd rows 11, 13, 15. Alpha is kept.
    changeRect(x, y, w, h, [left = std::max(x, 0), tint = Pixel::fromRgb(rgb)](Pixel& pixel, int column, int row) {
        if ((column - left) % 2 == row % 2) pixel = {tint.r, tint.g, tint.b, pixel.a};
    });
}

void DBufferGraphics::fillTransRect_Red(int x, int y, int w, int h) {
    fillCheckerboard(x, y, w, h, 0xFF0000);
}
void DBufferGraphics::fillTransRect_Green(int x, int y, int w, int h) {
    fillCheckerboard(x, y, w, h, 0x00FF00);
}
void DBufferGraphics::fillTransRect_Blue(int x, int y, int w, int h) {
    fillCheckerboard(x, y, w, h, 0x0000FF);
}
void DBufferGraphics::fillTransRect_TintRed(int x, int y, int w, int h) {
    fillCheckerboard(x, y, w, h, 0x7F0000);
}
void DBufferGraphics::fillTransRect_TintBlack(int x, int y, int w, int h) {
    fillCheckerboard(x, y, w, h, 0x000000);
}

void DBufferGraphics::weatherBlockBlack(int x, int y, int w, int h, int percent) {
    changeRect(x, y, w, h, [percent](Pixel& pixel, int, int) {
        // With 60 percent, 200 becomes 120.
        pixel.mapColor([percent](int value) { return value * percent / 100; });
    });
}

void DBufferGraphics::fillTransRectButRect_Black(int x, int y, int w, int h, int ax, int ay, int aw, int ah, int bx,
                                                 int by, int bw, int bh) {
    const Edges firstHole = Edges::of(ax, ay, aw, ah);
    const Edges secondHole = Edges::of(bx, by, bw, bh);
    changeRect(x, y, w, h, [&](Pixel& pixel, int column, int row) {
        // A hole at (10, 10) of 5 by 5 spares 6 by 6 pixels, and one of all zeros still spares the
        // pixel at (0, 0). Where the holes overlap nothing special happens, as a pixel is darkened
        // once or not at all.
        if (!firstHole.touches(column, row) && !secondHole.touches(column, row)) halve(pixel);
    });
}

// Leaves the drawing colour at the last grey, so callers set their own afterwards. The darkening
// ignores the clip, but the frame's lines keep to it.
void DBufferGraphics::DrawTransRect_FrameBlack(int x, int y, int w, int h) {
    fillTransRect_Black(x, y, w, h);
    const auto [left, top, right, bottom] = Edges::of(x, y, w, h).intersect(screenEdges());
    setColor_R_G_B(148, 148, 148);
    drawLine(left, top, right - 1, top);
    drawLine(left, top, left, bottom - 1);
    // Drawn after the light edges, so black wins the two corners they share.
    setColor_R_G_B(0, 0, 0);
    drawLine(left, bottom - 1, right - 1, bottom - 1);
    drawLine(right - 1, top, right - 1, bottom - 1);
    // The inner lines step inwards from the right and bottom edges, which lie one past the last
    // pixel. For a panel of 100 by 50 at (0, 0), this shade runs along row 48 and column 98, the
    // next along row 47 and column 97.
    setColor_R_G_B(32, 32, 32);
    drawLine(left + 1, bottom - 2, right - 3, bottom - 2);
    drawLine(right - 2, top, right - 2, bottom - 3);
    setColor_R_G_B(65, 65, 65);
    drawLine(left + 2, bottom - 3, right - 4, bottom - 3);
    drawLine(right - 3, top + 2, right - 3, bottom - 4);
}
