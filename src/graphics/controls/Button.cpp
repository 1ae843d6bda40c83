/*
 * Runs a push button: pointer calls set and clear the pressed flag and send messages, and painting
 * reads that flag along with the enabled and active ones. A click needs a press and a release that
 * both land inside, with no drag outside between them. Painting goes from back to front: fill,
 * pictures, bevel, caption. Apart from that, a small state machine, advanced one step per call,
 * slides the button along one axis after a wait.
 */
#include "graphics/controls/Button.h"

#include "graphics/DBufferGraphics.h"

namespace {

constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr int kShadow = 0x84868C, kSoftShadow = 0xA5A6AD, kDisabledText = 0xA6A6A6;
constexpr int kImageInset = 3, kRightImageInset = 2;
constexpr int kGreyed = kDrawNormal | kDrawTwoLevelGrey;
constexpr int kTicksBeforeSlide = 300;

}  // namespace

Button::Button(const DRect& area, std::string text, int controlId, const QVImage* normal, const QVImage* right)
    : QVControl(area, controlId), caption(std::move(text)), normalImage(normal), rightImage(right) {}

bool Button::pointerPressed(int x, int y) {
    if (!contains(x, y) || !visible || !enabled) return false;
    pressed = true;
    announcePress();
    return true;
}

// Leaving the button cancels the press, and coming back does not restore it, since pressed is set
// again only by a new press. The result is false even when a press was dropped.
bool Button::pointerPressDragged(int x, int y) {
    if (!contains(x, y) && visible) pressed = false;
    return false;
}

bool Button::pointerReleased(int x, int y) {
    if (!contains(x, y) || !visible || !enabled || !pressed) return false;
    // Cleared before the message goes out, so a handler that looks at the button finds it up.
    pressed = false;
    sendMessage(id + kReleased);
    return true;
}

void Button::onPaint(DBufferGraphics* graphics) {
    graphics->setColor_RGB(kWhite);
    // The fill belongs to the frame: with drawFrame off, whatever lies behind the button shows
    // around its pictures.
    if (drawFrame) graphics->fillRect(rect.x, rect.y, rect.width, rect.height);
    paintImages(graphics);
    if (drawFrame) paintFrame(graphics);
    paintCaption(graphics);
}

void Button::paintImages(DBufferGraphics* graphics) const {
    const int mode = enabled ? int{kDrawNormal} : kGreyed;
    if (normalImage) {
        // The inset is dropped when the picture would not fit beside it: a picture 20 wide is
        // moved in by 3 in a button 24 wide, but starts at the edge in one 23 wide.
        const int x = rect.x + (rect.width > normalImage->width + kImageInset ? kImageInset : 0);
        const int y = rect.y + (rect.height - normalImage->height) / 2;
        // Being disabled wins over being pressed. A special picture is drawn without greying, at
        // the place worked out from the normal picture's size; where none is set, the normal
        // picture stands in, greyed if the button is disabled.
        const QVImage* special = !enabled ? leftDisableImage : pressed ? pressImage : nullptr;
        graphics->drawImage(special ? special : normalImage, x, y, special ? int{kDrawNormal} : mode);
    }
    if (rightImage) {
        graphics->drawImage(rightImage, rect.x + rect.width - rightImage->width - kRightImageInset,
                            rect.y + (rect.height - rightImage->height) / 2, mode);
    }
}

void Button::paintFrame(DBufferGraphics* graphics) const {
    // The right and bottom edges are inclusive, hence the -1: a button at 10 with width 50 ends at
    // 59.
    const int left = rect.x, top = rect.y, right = left + rect.width - 1, bottom = top + rect.height - 1;
    if (!active) {
        graphics->setColor_RGB(kWhite).drawLine(left, top, right, top);
        graphics->drawLine(left, top, left, bottom);
        graphics->setColor_RGB(kShadow).drawLine(left, bottom, right, bottom);
        graphics->drawLine(right, top, right, bottom);
        graphics->setColor_RGB(kSoftShadow).drawLine(left + 1, bottom - 1, right - 2, bottom - 1);
        graphics->drawLine(right - 1, top, right - 1, bottom - 2);
        return;
    }
    // An active button gets a black outline, so its bevel moves one pixel inward; while pressed, a
    // single soft line replaces the bevel.
    graphics->setColor_RGB(kBlack).drawRect(left, top, right, bottom);
    if (pressed) {
        graphics->setColor_RGB(kSoftShadow).drawRect(left + 1, top + 1, right - 1, bottom - 1);
        return;
    }
    graphics->setColor_RGB(kWhite).drawLine(left + 1, top + 1, right - 2, top + 1);
    graphics->drawLine(left + 1, top + 1, left + 1, bottom - 2);
    graphics->setColor_RGB(kShadow).drawLine(left + 1, bottom - 1, right - 2, bottom - 1);
    graphics->drawLine(right - 1, top + 1, right - 1, bottom - 1);
    graphics->setColor_RGB(kSoftShadow).drawLine(left + 2, bottom - 2, right - 3, bottom - 2);
    graphics->drawLine(right - 2, top + 2, right - 2, bottom - 3);
}

void Button::paintCaption(DBufferGraphics* graphics) const {
    if (caption.empty()) return;
    const bool ownColor = textColor != kDefaultTextColor;
    // The disabled grey overrides even a colour set by the caller.
    graphics->setColor_RGB(!enabled ? kDisabledText : ownColor ? textColor : kBlack);
    graphics->drawString(caption, rect.x + (rect.width - graphics->getStringWidth(caption)) / 2,
                         rect.y + (rect.height - graphics->getCurrFontHeight()) / 2);
    if (ownColor) graphics->setColor_RGB(kBlack);
}

void Button::UpdateBtnState(int outTarget, int backTarget) {
    // A reference, so that the states below move the button itself, along y or x.
    int& position = vertical ? rect.y : rect.x;
    switch (slideState) {
        case Slide::Start:
            slideCounter = 0;
            slideState = Slide::Waiting;
            break;
        case Slide::Waiting:
            // The old count is compared, so 300 calls wait and the next one picks the direction,
            // still without moving.
            if (slideCounter++ != kTicksBeforeSlide) break;
            slideCounter = -1;
            slideState = slideBack ? Slide::Back : Slide::Out;
            break;
        case Slide::Out:
            // Out moves towards smaller coordinates and Back towards larger ones. A step may pass
            // the target, and the next call puts it right: from 10 to 0 with a step of 4 the
            // position goes 6, 2, -2, 0. A step of zero would never arrive.
            if (position > outTarget) {
                position -= slideStep;
                break;
            }
            position = outTarget;
            // slideBack is read again on arrival: if it was switched during the slide, the machine
            // starts a new wait for the other direction instead of stopping.
            slideState = slideBack ? Slide::Start : Slide::Stopped;
            break;
        case Slide::Back:
            if (position < backTarget) {
                position += slideStep;
                break;
            }
            position = backTarget;
            slideState = slideBack ? Slide::Stopped : Slide::Start;
            break;
        case Slide::Stopped: break;
    }
}
