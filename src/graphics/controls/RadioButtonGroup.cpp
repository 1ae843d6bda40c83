/*
 * Draws a set of items to choose from and turns a tap into a message. The group passes each
 * pointer event to every item; an item tracks its own press or hover and answers a release with
 * true only when that release newly selects it. The group then clears the old choice, records the
 * new one and reports it.
 */
#include "graphics/controls/RadioButtonGroup.h"

#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"

RadioButton::RadioButton(const DRect& area, std::string text) : rect(area), caption(std::move(text)) {
    constexpr int kPictureNumbers[] = {5, 6, 10, 8, 9, 7};
    for (std::size_t i = 0; i < images.size(); ++i) {
        images[i] = loadLayoutPicture("ui/Dialog/" + std::to_string(kPictureNumbers[i]));
    }
}

void RadioButton::paint(DBufferGraphics* graphics) const {
    // Each touch state has two pictures: pressed and selected gives 1 * 2 + 1 = 3, the fourth in
    // the list.
    const QVImage* image = images[static_cast<int>(touch) * 2 + selected].get();
    graphics->setColor_RGB(whiteText ? 0xFFFFFF : 0).drawImage(image, rect.x, rect.y);
    graphics->drawString(caption, rect.x + widthOf(image) + 6, rect.y);
}

bool RadioButton::pointerPressed(int x, int y) {
    if (!QVControl::contains(rect, x, y)) return false;
    touch = Touch::Pressed;
    return true;
}

bool RadioButton::pointerDragged(int x, int y) {
    const bool inside = QVControl::contains(rect, x, y);
    // A hover must not overwrite a press, or the release would be ignored.
    if (touch != Touch::Pressed) touch = inside ? Touch::Hovered : Touch::None;
    return inside;
}

bool RadioButton::pointerReleased(int x, int y) {
    if (touch != Touch::Pressed) return false;
    // Cleared before the checks, so a release outside also ends the press.
    touch = Touch::None;
    if (selected || !QVControl::contains(rect, x, y)) return false;
    selected = true;
    return true;
}

RadioButtonGroup::RadioButtonGroup(const DRect& area, std::string text, int controlId)
    : QVControl(area, controlId), caption(std::move(text)) {}

bool RadioButtonGroup::pointerPressed(int x, int y) {
    bool taken = false;
    for (RadioButton& button : buttons) taken |= button.pointerPressed(x, y);
    return taken;
}

bool RadioButtonGroup::pointerDragged(int x, int y) {
    bool taken = false;
    // The loop goes on after an item has taken the event, so that the item just left drops its
    // hover.
    for (RadioButton& button : buttons) taken |= button.pointerDragged(x, y);
    return taken;
}

bool RadioButtonGroup::pointerReleased(int x, int y) {
    bool taken = false;
    for (int i = 0; i < std::ssize(buttons); ++i) {
        if (!buttons[i].pointerReleased(x, y)) continue;
        // Done before the message, so that a handler already reads the new index.
        setChoisedIndex(i);
        sendMessage(id + i);
        taken = true;
    }
    return taken;
}

void RadioButtonGroup::onPaint(DBufferGraphics* graphics) {
    if (!caption.empty()) {
        graphics->setFont(kFont12);
        graphics->drawString(caption, rect.x, rect.y);
    }
    for (const RadioButton& button : buttons) button.paint(graphics);
}

void RadioButtonGroup::move(int dx, int dy) {
    // Items hold screen coordinates, not offsets from the group.
    for (RadioButton& button : buttons) {
        button.rect.x += dx;
        button.rect.y += dy;
    }
    QVControl::move(dx, dy);
}

void RadioButtonGroup::setChoisedIndex(int index) {
    if (index < 0 || index >= std::ssize(buttons)) return;
    // The old mark goes first, so choosing the same item again leaves it selected.
    if (chosenIndex >= 0) buttons[chosenIndex].selected = false;
    buttons[index].selected = true;
    buttons[index].touch = RadioButton::Touch::None;
    chosenIndex = index;
}

void RadioButtonGroup::setstringwhite() {
    for (RadioButton& button : buttons) button.whiteText = true;
}
