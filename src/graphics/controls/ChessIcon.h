/*
 * Declares an icon that reports presses, releases, right presses and hovering as its id plus an
 * event number.
 */
#pragma once

#include "graphics/controls/QVControl.h"

class QVImage;

/// A framed picture, which stays the caller's.
class ChessIcon : public QVControl {
public:
    /// Added to the id in its messages.
    enum Event { kPressed, kReleased, kRightPressed, kEntered, kLeft };

    ChessIcon(const QVImage* image, const DRect& area, int controlId) : QVControl(area, controlId), icon(image) {}

    bool pointerPressed(int x, int y) override { return report(kPressed, x, y); }
    bool pointerReleased(int x, int y) override { return report(kReleased, x, y); }
    bool RpointerPressed(int x, int y) override { return report(kRightPressed, x, y); }
    bool pointerDragged(int x, int y) override;
    void onPaint(DBufferGraphics* graphics) override;

    void setIcon(const QVImage* image) { icon = image; }

private:
    // Sends nothing and returns false when the point is outside.
    bool report(Event event, int x, int y);

    // Borrowed, so it must outlive its use in painting; setIcon does not free the old one.
    const QVImage* icon;
    // The side last reported, which keeps repeated moves silent.
    bool hovered = false;
};
