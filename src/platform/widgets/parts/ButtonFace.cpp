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

void ButtonFace::copyFaceTo(ButtonFace& copy) const {
    copy.face_ = face_;
    copy.title_->setStyle(title_->getStyle());
    copy.title_->setString(title_->getString());
}

void ButtonFace::drawFace(Renderer& renderer, const Transform& toWorld) {
    const bool down = owner_.isHighlighted(), dull = !owner_.isBright();
    const Picture* picture = face_.isSelected && face_.selected ? &face_.selected : &owner_.getPicture();
    Paint paint = owner_.paint();
    if (down && face_.pressed) picture = &face_.pressed;
    if (down && !face_.pressed) paint.tint = paint.tint * kPressedShade;
    if (dull && face_.disabled) picture = &face_.disabled;
    if (dull && !face_.disabled) paint.program = ShaderProgram::grayscale();

    const Size size = owner_.getContentSize();
    const float zoom = down && face_.zooms ? 1 + face_.zoom : 1;
    const bool titled = !title_->getString().empty();
    const float side = std::min(size.width, size.height);
    Rect ground({}, size), icon = ground, words(kTitleMargin, 0, size.width - 2 * kTitleMargin, size.height);
    const bool beside = titled && !face_.iconAbove && owner_.keepsAspect() && size.width > 2 * size.height;
    if (face_.iconAbove) {
        const float caption = size.height * kCaptionShare;
        ground = icon = Rect(0, caption * kIconShare, size.width, size.height - caption * kIconShare);
        words = Rect(-kTitleMargin, 0, size.width + 2 * kTitleMargin, caption + 1);
    } else if (beside) {
        ground = icon = Rect(0, 0, side, side);
        words = Rect(side + kTitleMargin, 0, size.width - side - kTitleMargin, size.height);
    } else if (titled && face_.icon) {
        icon = Rect(kTitleMargin / 2, 0, side, side);
        words = Rect(side, 0, size.width - side - kTitleMargin, size.height);
    }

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
    title_->setScale(zoom);
}

}  // namespace widgets
