/*
 * Lays out and paints a button's face over an owner widget that supplies the size, base picture,
 * fill and touch state. `drawFace` picks picture and paint for the state, takes the rectangles
 * from `areas`, and draws fill, picture and icon in that order. The title is a part of the owner,
 * so it is only placed here, after `areas` has read its current text and style.
 */
#include "platform/widgets/parts/ButtonFace.h"

#include <algorithm>

#include "platform/widgets/parts/Caption.h"

namespace widgets {
namespace {

using namespace engine;

constexpr Color4B kPressedShade{205, 205, 205, 255};
constexpr float kTitleMargin = 6;
constexpr float kIconShare = 0.66f;
constexpr float kCaptionShare = 0.28f;
/// Of a face with its icon over the caption, beyond which the letters shrink rather than the picture.
constexpr float kMostCaptionShare = 0.4f;

Rect scaled(const Rect& rect, float factor) {
    return {rect.center() - (rect.size * factor).center(), rect.size * factor};
}

}  // namespace

ButtonFace::ButtonFace(Widget& owner) : owner_(owner), title_(create<Caption>()) {
    title_->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    title_->setShrinkToFit(true);
    owner.addPart(title_);
    owner.setTouchEnabled(true);
}

void ButtonFace::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

// `enterKey_` is both the listener and the flag, so the early return also keeps a second listener
// from being added. The listener calls back into this face and must not outlive it.
void ButtonFace::setDefault(bool isDefault) {
    if (isDefault == this->isDefault()) return;
    if (!isDefault) {
        owner_.removeEventListener(enterKey_);
        enterKey_.reset();
        return;
    }
    enterKey_ = engine::KeyboardListener::create();
    enterKey_->onKeyPressed = [this](engine::KeyCode key, engine::Event& event) {
        // Returning before the event is stopped leaves the key to other listeners.
        if (key != engine::KeyCode::Enter || !owner_.isVisibleInTree() || !owner_.isEnabled()) return;
        event.stopPropagation();
        owner_.click();
    };
    owner_.addEventListener(enterKey_);
}

void ButtonFace::copyFaceTo(ButtonFace& copy) const {
    copy.face_ = face_;
    // Goes through the setter so that the copy gets a listener bound to itself; a shared
    // `enterKey_` would click this button's owner.
    copy.setDefault(isDefault());
    copy.title_->setStyle(title_->getStyle());
    copy.title_->setString(title_->getString());
}

ButtonFace::Areas ButtonFace::areas() const {
    const Size size = owner_.getContentSize();
    const bool titled = !title_->getString().empty();
    const float side = std::min(size.width, size.height);
    Areas areas{.ground = Rect({}, size), .words = Rect(kTitleMargin, 0, size.width - 2 * kTitleMargin, size.height)};
    areas.icon = areas.ground;
    areas.beside = titled && !face_.iconAbove && owner_.keepsAspect() && size.width > 2 * size.height;
    if (face_.iconAbove) {
        // The caption keeps the bottom of the face to itself: a round picture over it would cut through its letters.
        const float line = titled ? TextLayout::of(title_->getString(), title_->getStyle()).lineHeight : 0;
        // At height 100 a line of 20 gives 28, one of 35 gives 35 and one of 60 stops at 40.
        // Without a title the 28 stay reserved.
        const float caption = std::min(std::max(size.height * kCaptionShare, line), size.height * kMostCaptionShare);
        areas.ground = areas.icon = Rect(0, caption, size.width, size.height - caption);
        areas.words = Rect(-kTitleMargin, 0, size.width + 2 * kTitleMargin, caption);
    } else if (areas.beside) {
        areas.ground = areas.icon = Rect(0, 0, side, side);
        areas.words = Rect(side + kTitleMargin, 0, size.width - side - kTitleMargin, size.height);
    } else if (titled && face_.icon) {
        // In a 200 by 60 face the icon starts at 3 and the words run from 60 to 194, while the
        // ground stays the whole face.
        areas.icon = Rect(kTitleMargin / 2, 0, side, side);
        areas.words = Rect(side, 0, size.width - side - kTitleMargin, size.height);
    }
    return areas;
}

void ButtonFace::drawFace(Renderer& renderer, const Transform& toWorld) {
    const bool down = owner_.isHighlighted(), dull = !owner_.isBright();
    // Later tests win: disabled over pressed over selected over the owner's picture. Shade and
    // grey go into the shared paint, so they reach the fill and the icon too.
    const Picture* picture = face_.isSelected && face_.selected ? &face_.selected : &owner_.getPicture();
    Paint paint = owner_.paint();
    if (down && face_.pressed) picture = &face_.pressed;
    if (down && !face_.pressed) paint.tint = paint.tint * kPressedShade;
    if (dull && face_.disabled) picture = &face_.disabled;
    if (dull && !face_.disabled) paint.program = ShaderProgram::grayscale();

    const Size size = owner_.getContentSize();
    const float zoom = down && face_.zooms ? 1 + face_.zoom : 1;
    const auto [ground, icon, words, beside] = areas();

    // The offset keeps the centre still: at zoom 0.95 a width of 100 runs from 2.5 to 97.5.
    const Transform zoomed = toWorld * Transform{{zoom, 0}, {0, zoom}, size.center() * (1 - zoom)};
    if (owner_.getFill().a > 0) {
        Paint flat = paint;
        flat.tint = flat.tint * owner_.getFill();
        renderer.drawQuad(flat, zoomed, ground);
    }
    picture->draw(renderer, paint, zoomed, owner_.keepsAspect() ? picture->fittedInto(ground) : ground,
                  owner_.getSlice());
    face_.icon.draw(renderer, paint, zoomed, face_.icon.fittedInto(scaled(icon, *picture ? kIconShare : 1)));

    title_->setHorizontalAlignment(beside ? TextHAlignment::Left : TextHAlignment::Center);
    title_->setWrapEnabled(words.size.height > 3 * title_->getFontSize());
    title_->setContentSize(words.size);
    title_->setPosition(words.center());
    // The title is not drawn through `zoomed`, so it takes the factor itself.
    title_->setScale(zoom);
}

}  // namespace widgets
