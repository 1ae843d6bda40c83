/*
 * Lays out a text, paints it into a texture and draws that texture as one quad. draw() asks
 * layout() for the lines, which are worked out once and kept while laidOut_ holds, and calls
 * renewTexture() when there is no texture or the wanted density has changed. renewTexture() places
 * the lines with lineOrigin() and hands them to a painter that runs later. Positions are in the
 * label's own units with y upwards until they reach the painter, which takes pixels from the top
 * downwards.
 */
#include "platform/engine/text/Label.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Director.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/text/TextPainter.h"

namespace engine {
namespace {

constexpr float kSmallestFontSize = 6;
constexpr float kLongestTextureSide = 8192;

/// How much of the spare room lies before the text: none, half or all.
template <class Alignment>
float shareBefore(Alignment alignment) {
    // Relies on the enumerators being 0, 1 and 2 in that order: the middle one gives 0.5.
    return static_cast<float>(alignment) / 2;
}

/// In coarse steps, so that a label that grows or shrinks is not painted anew in every frame.
float magnification(const Transform& toWorld) {
    constexpr float kStepsPerUnit = 4, kLeast = 0.5f, kMost = 4, kRounding = 0.01f;
    // The longer axis decides. A scale of 1.1 gives ceil(4.39) / 4 = 1.25; kRounding keeps a scale
    // of 1.001, which is 1 but for float noise, from climbing to 1.25 too.
    const float scale = std::max(toWorld.xAxis.length(), toWorld.yAxis.length());
    return std::clamp(std::ceil(scale * kStepsPerUnit - kRounding) / kStepsPerUnit, kLeast, kMost);
}

}  // namespace

Label::Label() {
    setAnchorPoint(anchor::kCenter);
}

Label* Label::create(std::string text, float fontSize) {
    return createWithTTF(std::move(text), {}, fontSize);
}

Label* Label::createWithTTF(std::string text, std::string font, float fontSize, Size dimensions,
                            TextHAlignment horizontal, TextVAlignment vertical) {
    auto* label = engine::create<Label>();
    label->setString(std::move(text));
    label->setFontName(std::move(font));
    label->setFontSize(fontSize);
    label->setContentSize(dimensions);
    label->setAlignment(horizontal, vertical);
    return label;
}

Label* Label::createWithSystemFont(std::string text, std::string font, float fontSize, Size dimensions,
                                   TextHAlignment horizontal, TextVAlignment vertical) {
    return createWithTTF(std::move(text), std::move(font), fontSize, dimensions, horizontal, vertical);
}

void Label::setString(std::string text) {
    change(text_, std::move(text));
}

void Label::setStyle(TextStyle style) {
    change(style_, std::move(style));
}

void Label::enableOutline(Color4B ink, float width) {
    change(style_.outlineColor, ink);
    change(style_.outlineWidth, width);
}

void Label::enableShadow(Color4B ink, Vec2 offset) {
    change(style_.shadowColor, ink);
    change(style_.shadowOffset, offset);
}

// Zero width and offset also take the effects' share out of the texture's margin.
void Label::disableEffects() {
    enableOutline({}, 0);
    enableShadow({}, {});
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    setHorizontalAlignment(horizontal);
    setVerticalAlignment(vertical);
}

const TextLayout& Label::layout() const {
    if (std::exchange(laidOut_, true)) return layout_;
    // The box's own width goes before maxLineWidth_, which counts only when the box leaves its
    // width open.
    const float wrapWidth = !wrap_ ? 0 : dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    const auto overflows = [&] {
        // A side of 0 is open and never overflows. The width is rounded up first, so a box 100.3
        // wide still holds a text 101 wide.
        return (dimensions_.width > 0 && layout_.size.width > std::ceil(dimensions_.width)) ||
               (dimensions_.height > 0 && layout_.size.height > dimensions_.height);
    };
    // A copy, so shrinking leaves the requested size in style_ as it was; the size settled on is
    // read from the layout's fontSize.
    TextStyle style = style_;
    layout_ = TextLayout::of(text_, style, wrapWidth);
    // From size 20 this tries 19, 18 and so on to 6. The step to 5 ends the loop, and the layout
    // at 6 stays even if it still overflows.
    while (shrinkToFit_ && overflows() && --style.size >= kSmallestFontSize)
        layout_ = TextLayout::of(text_, style, wrapWidth);
    return layout_;
}

// A box with both sides set answers without laying out the text; an open side is measured from it.
Size Label::getContentSize() const {
    if (!dimensions_.isEmpty()) return dimensions_;
    return {dimensions_.width > 0 ? dimensions_.width : layout().size.width,
            dimensions_.height > 0 ? dimensions_.height : layout().size.height};
}

// The lower left corner of the line. In a box 100 high, two centred lines of 20 leave 60 spare, so
// the text starts at 70 and the lines' origins are at 50 and 30.
Vec2 Label::lineOrigin(size_t line) const {
    const TextLayout& text = layout();
    const Size box = getContentSize();
    const float width = line < text.lines.size() ? text.lines[line].width : 0;
    // Too many lines lose the last ones; a single line stays where it was aligned.
    float spare = box.height - std::max(text.size.height, text.lineHeight);
    // A lone centred line of 30 in a box of 20 has -10 to spare and sticks out by 5 above and
    // below.
    if (text.lines.size() > 1) spare = std::max(spare, 0.0f);
    const float top = box.height - spare * shareBefore(vertical_);
    return {(box.width - width) * shareBefore(horizontal_),
            top - static_cast<float>(line) * (text.lineHeight + style_.lineSpacing) - text.lineHeight};
}

void Label::renewTexture(float density) {
    // Kept as asked for, before the cap below: draw() compares against it, and a capped value
    // would differ in every frame and renew the texture each time.
    density_ = density;
    const TextLayout& text = layout();
    const Size box = getContentSize();
    // The first line is shown in any case, a further one only while more than half of its height
    // lies above the box's lower edge.
    size_t shown = 1;
    while (shown < text.lines.size() && lineOrigin(shown).y > -text.lineHeight / 2) ++shown;

    const float width = std::min(text.size.width, box.width);
    const float top = lineOrigin(0).y + text.lineHeight;
    // The shadow's length covers it in whichever direction it falls. An outline of 2, a shadow of
    // (3, 4) and a font size of 24 give 2 + 5 + 3 = 10 on each side.
    const float margin =
        std::ceil(std::max(style_.outlineWidth, 0.0f) + style_.shadowOffset.length() + text.fontSize / 8);
    const Vec2 topLeft((box.width - width) * shareBefore(horizontal_) - margin, top + margin);
    // A strongly negative lineSpacing can put the last line above the first, hence the floor of 0.
    const Size extent(width + 2 * margin, std::max(top - lineOrigin(shown - 1).y, 0.0f) + 2 * margin);
    // Keeps the longer side to about 8192 pixels: 4096 units at density 3 come down to density 2.
    density = std::min(density, kLongestTextureSide / std::max(extent.width, extent.height));

    TextPainter painter{{},
                        style_,
                        density,
                        static_cast<int>(std::ceil(extent.width * density)),
                        static_cast<int>(std::ceil(extent.height * density))};
    painter.style.size = text.fontSize;
    for (size_t i = 0; i < shown; ++i) {
        const Vec2 origin = lineOrigin(i);
        // Turns y over: the first line's top lands exactly one margin below the texture's upper
        // edge.
        painter.lines.push_back(
            {text.lines[i].text, Vec2(origin.x - topLeft.x, topLeft.y - origin.y - text.lineHeight) * density});
    }
    // Worked back from whole pixels, so that a texture pixel stays square: 10.3 units at density 2
    // take 21 pixels, which cover 10.5 units.
    const Size size = Size(painter.width, painter.height) / density;
    textureArea_ = Rect({topLeft.x, topLeft.y - size.height}, size);
    // The painter carries its own copy of the style and lines, so painting later does not touch
    // the label.
    texture_ = Texture::createDeferred(size, [painter = std::move(painter)] { return painter.paint(); });
}

void Label::draw(Renderer& renderer, const Transform& toWorld) {
    if (layout().lines.empty()) return;
    const Director& director = *Director::getInstance();
    // Frame pixels for one label unit: a viewport 1080 high over a window size of 720 gives 1.5,
    // times a magnification of 2 gives 3.
    const float density = director.getViewport().size.height / director.getWinSize().height * magnification(toWorld);
    if (!texture_ || density != density_) renewTexture(density);

    // Letters are sharp only when their pixels fall on the frame's.
    const Vec2 corner = toWorld.apply(textureArea_.origin);
    const Vec2 pixel = director.worldToFrame(corner);
    Transform snapped = toWorld;
    // Only the origin moves, by at most half a pixel each way: a corner at pixel 10.4 goes to 10.
    // Scale and rotation stay as they were.
    snapped.origin += director.frameToWorld({std::round(pixel.x), std::round(pixel.y)}) - corner;
    renderer.drawQuad(Paint::of(*this, texture_), snapped, textureArea_);
}

}  // namespace engine
