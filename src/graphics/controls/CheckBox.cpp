/*
 * Runs a labelled check box: a press arms it, a release inside flips it and reports the new state,
 * and painting stacks the box, hover and mark pictures before the label.
 */
#include "graphics/controls/CheckBox.h"

#include "graphics/DBufferGraphics.h"

CheckBox::CheckBox(const DRect& area, std::string text, bool isChecked, int controlId)
    : QVControl(area, controlId), label(std::move(text)), checked(isChecked) {}

bool CheckBox::pointerPressed(int x, int y) {
    if (!contains(x, y)) return false;
    pressed = true;
    hovered = false;
    return true;
}

bool CheckBox::pointerDragged(int x, int y) {
    const bool inside = contains(x, y);
    // The hover picture stays off while the box is held down.
    hovered = inside && !pressed;
    return inside;
}

bool CheckBox::pointerReleased(int x, int y) {
    const bool inside = contains(x, y);
    if (inside && pressed) {
        checked = !checked;
        // The state changes first, so a handler that calls getChecked sees the new value.
        sendMessage(id + (checked ? kChecked : kUnchecked));
    }
    // Cleared wherever the release lands, so letting go outside cancels the click.
    pressed = false;
    return inside;
}

void CheckBox::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage((pressed ? pressedBoxImage : boxImage).get(), rect.x, rect.y + 3, kDrawOpaque);
    if (hovered) graphics->drawImage(hoverImage.get(), rect.x + 1, rect.y + 1);
    if (checked) graphics->drawImage(markImage.get(), rect.x + 3, rect.y + 6);
    if (label.empty()) return;
    graphics->setColor_RGB(whiteText ? 0xFFFFFF : 0).setFont(kFont12);
    graphics->drawString(label, rect.x + 21, rect.y + 3);
}
