/*
 * Sets up an engine text field that filters what is typed and opens or closes the keyboard on a
 * tap. The start of a touch is compared with its end, so the owner has to pass on both.
 */
#include "graphics/controls/DTextField.h"

#include <cmath>

namespace {

constexpr float kTapSlack = 20;
constexpr float kDesignedWidth = 30, kLinePadding = 4;

}  // namespace

DTextField* DTextField::create(std::string placeholder, std::string fontName, float fontSize) {
    DTextField* field = engine::create<DTextField>();
    field->setFontName(std::move(fontName));
    field->setFontSize(fontSize);
    field->setPlaceHolder(std::move(placeholder));
    field->setDesignedSize({kDesignedWidth, fontSize + kLinePadding});
    field->onInsert = [field](std::string_view typed) { return field->accepts(typed); };
    return field;
}

bool DTextField::accepts(std::string_view typed) const {
    // Only the first character of each insertion is tested: "7a" is refused, "a7" passes.
    if (typed.find_first_of("0123456789 ") == 0) return false;
    // With the limit at 16 and 14 bytes present, a three-byte character is refused.
    return std::ssize(getString()) + std::ssize(typed) <= limit;
}

bool DTextField::onTouchBegan(const engine::Touch& touch) {
    touchStart = touch.location;
    return true;
}

void DTextField::onTouchEnded(const engine::Touch& touch) {
    const engine::Vec2 moved = touch.location - touchStart;
    if (std::abs(moved.x) > kTapSlack || std::abs(moved.y) > kTapSlack) return;
    if (isInTextField(touch))
        openIME();
    else
        closeIME();
}

engine::Rect DTextField::getRect() const {
    const engine::Vec2 anchor = getAnchorPoint();
    return {{-designedSize.width * anchor.x, -designedSize.height * anchor.y}, designedSize};
}

bool DTextField::isInTextField(const engine::Touch& touch) const {
    const engine::Vec2 anchor(getContentSize().width * getAnchorPoint().x,
                              getContentSize().height * getAnchorPoint().y);
    // Shifts the point so that it is measured from the anchor, as the rectangle is.
    return getRect().containsPoint(convertToNodeSpace(touch.location) - anchor);
}
