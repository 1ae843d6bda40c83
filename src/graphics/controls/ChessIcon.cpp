/*
 * Turns pointer events on a picture into messages, and paints the picture with a brown frame.
 */
#include "graphics/controls/ChessIcon.h"

#include "graphics/DBufferGraphics.h"

bool ChessIcon::report(Event event, int x, int y) {
    if (!contains(x, y)) return false;
    sendMessage(id + event);
    return true;
}

// Sends a message only when the pointer crosses the edge, and returns true only on entering.
bool ChessIcon::pointerDragged(int x, int y) {
    const bool inside = contains(x, y);
    if (inside == hovered) return false;
    hovered = inside;
    sendMessage(id + (inside ? kEntered : kLeft));
    return inside;
}

void ChessIcon::onPaint(DBufferGraphics* graphics) {
    // The frame lies one pixel outside the control's rectangle.
    graphics->setColor_R_G_B(86, 61, 46).drawRect(rect.x - 1, rect.y - 1, rect.x + rect.width, rect.y + rect.height);
    graphics->drawImage(icon, rect.x, rect.y);
}
