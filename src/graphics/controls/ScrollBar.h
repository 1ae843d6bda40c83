/*
 * Declares a scroll bar whose state is the thumb's position, the line it stands for, and the part
 * held between press and release. The rectangles are worked out from the area and the button
 * pictures at each call, so none is stored.
 */
#pragma once

#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

/// A vertical bar for a mouse: the thumb follows hover moves. It sends its id when it is worked.
class ScrollBar : public QVControl {
public:
    ScrollBar(const DRect& area, int shownLines, int allLines, int controlId);

    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerDragged(int x, int y) override;
    void onPaint(DBufferGraphics* graphics) override;

    // Leaves the thumb and the line as they are; the next setCurPos or setCurLine works with the
    // new total.
    void setLineNum(int total) { totalLines = total; }
    void setCurPos(int position);
    void setCurLine(int line);
    int getCurPos() const { return thumbPosition; }
    /// The first visible line.
    int getCurLine() const { return currentLine; }

private:
    // Thumb covers a hold anywhere on the track.
    enum class Held { Nothing, Thumb, Up, Down };

    DRect upRect() const;
    DRect downRect() const;
    DRect trackRect() const;
    int thumbLength() const;
    int travel() const { return trackRect().height - thumbLength(); }

    int visibleLines;
    int totalLines;
    int thumbPosition = 0;
    int currentLine = 0;
    int lastPointerY = 0;
    Held held = Held::Nothing;
    ImagePtr upImage = CreateGlobalImage("ui/up");
    ImagePtr downImage = CreateGlobalImage("ui/down");
    ImagePtr trackImage = CreateGlobalImage("ui/back");
    ImagePtr thumbImage = CreateGlobalImage("ui/front");
    ImagePtr thumbTopImage = CreateGlobalImage("ui/front_up");
    ImagePtr thumbBottomImage = CreateGlobalImage("ui/front_down");
};
