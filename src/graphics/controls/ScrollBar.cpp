/*
 * Keeps two values in step: the thumb's position in pixels and the first visible line. setCurPos
 * derives the line from the position, setCurLine the position from the line. A press settles which
 * part is held, drags then move the thumb or step the lines, and the release lets go. While all
 * lines fit, both setters return at once and change nothing.
 */
#include "graphics/controls/ScrollBar.h"

#include <algorithm>
#include <utility>

#include "core/Arithmetic.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"

namespace {

constexpr int kCapHeight = 2;

}  // namespace

ScrollBar::ScrollBar(const DRect& area, int shownLines, int allLines, int controlId)
    : QVControl(area, controlId), visibleLines(shownLines), totalLines(allLines) {}

DRect ScrollBar::upRect() const {
    return {rect.x, rect.y, rect.width, heightOf(upImage.get())};
}

DRect ScrollBar::downRect() const {
    const int height = heightOf(downImage.get());
    return {rect.x, rect.y + rect.height - height, rect.width, height};
}

DRect ScrollBar::trackRect() const {
    return {rect.x, rect.y + upRect().height, rect.width, rect.height - upRect().height - downRect().height};
}

// The thumb's share of the track is the shown lines' share of the total: 10 of 40 lines on a track
// of 100 give 25, which leaves a travel of 75.
int ScrollBar::thumbLength() const {
    return totalLines < visibleLines ? 0 : divideOrZero(trackRect().height * visibleLines, totalLines);
}

void ScrollBar::setCurPos(int position) {
    if (visibleLines >= totalLines) return;
    thumbPosition = std::min(std::max(position, 0), travel());
    currentLine = divideOrZero(thumbPosition * (totalLines - visibleLines), travel());
}

void ScrollBar::setCurLine(int line) {
    if (visibleLines >= totalLines) return;
    currentLine = std::clamp(line, 0, totalLines - visibleLines);
    thumbPosition = currentLine * travel() / (totalLines - visibleLines);
}

bool ScrollBar::pointerPressed(int x, int y) {
    if (!contains(x, y)) return false;
    // A press beside the thumb holds it as well, without moving it to the pointer.
    if (contains(trackRect(), x, y)) {
        held = Held::Thumb;
        lastPointerY = y;
        return true;
    }
    held = contains(upRect(), x, y) ? Held::Up : Held::Down;
    setCurLine(currentLine + (held == Held::Up ? -1 : 1));
    sendMessage(id);
    return true;
}

bool ScrollBar::pointerDragged(int x, int y) {
    if (held == Held::Nothing) return contains(x, y);
    if (held == Held::Thumb) {
        sendMessage(id);
        // The exchange gives the pointer's last place and stores the new one, so the thumb moves
        // by the difference and doesn't jump to the pointer.
        if (y != lastPointerY) setCurPos(thumbPosition + y - std::exchange(lastPointerY, y));
        return true;
    }
    if (!contains(held == Held::Up ? upRect() : downRect(), x, y)) {
        held = Held::Nothing;
        return false;
    }
    setCurLine(currentLine + (held == Held::Up ? -1 : 1));
    return true;
}

bool ScrollBar::pointerReleased(int x, int y) {
    // The exchange stands first so that the hold ends wherever the pointer is let go.
    return std::exchange(held, Held::Nothing) != Held::Nothing || contains(x, y);
}

void ScrollBar::onPaint(DBufferGraphics* graphics) {
    const auto draw = [&](const ImagePtr& image, int y) { graphics->drawImage(image.get(), rect.x, y, kDrawOpaque); };
    const DRect track = trackRect();
    for (int row = 0; row < track.height; ++row) draw(trackImage, track.y + row);

    const int length = thumbLength();
    for (int row = 0; row < length;) {
        // A length of 7 draws the top at row 0, the middle at 2, 3 and 4, and the bottom at 5.
        const bool top = row == 0, bottom = row == length - kCapHeight;
        draw(top ? thumbTopImage : bottom ? thumbBottomImage : thumbImage, track.y + thumbPosition + row);
        row += top || bottom ? kCapHeight : 1;
    }
    draw(upImage, rect.y);
    draw(downImage, downRect().y);
}
