/*
 * Keeps a press visible and holds back the report of its release. A press inside sets the pressed
 * flag and is announced at once; the release only starts the tick count, and the timer sends the
 * release message when the count runs out. Until then the flag normally stays set, so a second
 * press is refused. Painting picks the picture from the same flags.
 */
#include "graphics/controls/DImageButton.h"

#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"

namespace {

// The tick count is the time since the release.
constexpr int kIdle = -1;
constexpr int kReleaseDelay = 6;

}  // namespace

DImageButton::DImageButton(const DRect& area, int controlId, const QVImage* normal, const QVImage* press,
                           const QVImage* disable)
    : QVControl(area, controlId), normalImage(normal), pressImage(press), disableImage(disable) {
    tickCount = kIdle;
}

DImageButton::DImageButton(DPoint origin, int controlId, const QVImage* normal, const QVImage* press,
                           const QVImage* disable)
    : DImageButton(DRect(origin.x, origin.y, widthOf(normal), heightOf(normal)), controlId, normal, press, disable) {}

void DImageButton::setImage(const QVImage* normal, const QVImage* press, const QVImage* disable) {
    if (normal) normalImage = normal;
    if (press) pressImage = press;
    if (disable) disableImage = disable;
}

bool DImageButton::pointerPressed(int x, int y) {
    if (!contains(x, y) || !enabled || !visible || pressed) return false;
    pressed = true;
    announcePress();
    return true;
}

bool DImageButton::pointerPressDragged(int x, int y) {
    // Sliding off cancels the press, so a later release is ignored; a tab keeps its state.
    if (!contains(x, y) && visible && enabled && !tabHost) pressed = false;
    return false;
}

bool DImageButton::pointerReleased(int x, int y) {
    if (!contains(x, y) || !enabled || !visible || !pressed) return false;
    tickCount = 0;
    return true;
}

void DImageButton::handleTimer() {
    // Idle is -1 and stays there, as the base timer is not called; a release sets 0, and the sixth
    // tick after it gets past this line.
    if (tickCount < 0 || ++tickCount != kReleaseDelay) return;
    if (!tabHost) pressed = false;
    sendMessage(id + kReleased);
    tickCount = kIdle;
}

void DImageButton::onPaint(DBufferGraphics* graphics) {
    if (!visible) return;
    if (!enabled) {
        visible = disableImage != nullptr;
        graphics->drawImage(disableImage, rect.x, rect.y);
    } else if (pressed && pressImage && normalImage) {
        // Centres the press picture on the normal one: 48 wide over 40 starts 4 further left.
        graphics->drawImage(pressImage, rect.x - (pressImage->width - normalImage->width) / 2,
                            rect.y - (pressImage->height - normalImage->height) / 2);
    } else {
        graphics->drawImage(normalImage, rect.x, rect.y);
    }
}
