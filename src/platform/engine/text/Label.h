#pragma once

#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Node.h"
#include "platform/engine/text/TextLayout.h"

namespace engine {

/// UTF-8 text in an outline font, anchored at its middle. Its content size follows the text unless it has
/// dimensions. `setColor` tints text and outline together.
class Label : public Node {
public:
    Label();
    static Label* create(std::string text = {}, float fontSize = TextStyle::kDefaultSize);
    /// A font that is no file on the search paths is the system's, which covers Latin and Chinese.
    static Label* createWithTTF(std::string text, std::string font, float fontSize, Size dimensions = {},
                                TextHAlignment horizontal = TextHAlignment::Left,
                                TextVAlignment vertical = TextVAlignment::Top);
    static Label* createWithSystemFont(std::string text, std::string font, float fontSize, Size dimensions = {},
                                       TextHAlignment horizontal = TextHAlignment::Left,
                                       TextVAlignment vertical = TextVAlignment::Top);

    virtual void setString(std::string text);
    virtual const std::string& getString() const { return text_; }

    void setStyle(TextStyle style);
    const TextStyle& getStyle() const { return style_; }
    void setFontName(std::string font) { change(style_.font, std::move(font)); }
    void setFontSize(float size) { change(style_.size, size); }
    float getFontSize() const { return style_.size; }
    void setTextColor(Color4B ink) { change(style_.color, ink); }
    Color4B getTextColor() const { return style_.color; }
    void setBold(bool bold) { change(style_.bold, bold); }
    void setUnderline(bool underline) { change(style_.underline, underline); }
    void setLineSpacing(float extra) { change(style_.lineSpacing, extra); }
    void enableOutline(Color4B ink, float width = 1);
    void enableShadow(Color4B ink = color::kBlack, Vec2 offset = {2, -2});
    void disableEffects();

    /// Lines wrap at the width, and what exceeds the height is cut off. Zero leaves that side to the text.
    void setDimensions(float width, float height) { change(dimensions_, Size(width, height)); }
    Size getDimensions() const { return dimensions_; }
    /// Wraps at the width, but stays only as wide as the text.
    void setMaxLineWidth(float width) { change(maxLineWidth_, width); }
    /// Makes the letters smaller until the text fits the dimensions.
    void setShrinkToFit(bool shrink) { change(shrinkToFit_, shrink); }
    void setWrapEnabled(bool wrap) { change(wrap_, wrap); }
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    void setHorizontalAlignment(TextHAlignment alignment) { change(horizontal_, alignment); }
    void setVerticalAlignment(TextVAlignment alignment) { change(vertical_, alignment); }

    Size getContentSize() const override;
    /// The same as `setDimensions`.
    void setContentSize(Size size) override { setDimensions(size.width, size.height); }
    /// What the text itself covers, whatever the dimensions.
    Size getTextSize() const { return layout().size; }
    int getLineCount() const { return static_cast<int>(layout().lines.size()); }

    void draw(Renderer& renderer, const Transform& toWorld) override;

protected:
    const TextLayout& layout() const;
    /// The bottom left corner of a line, in node space.
    Vec2 lineOrigin(size_t line) const;

private:
    template <class T>
    void change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        laidOut_ = false;
        texture_.reset();
    }
    void renewTexture(float density);

    std::string text_;
    TextStyle style_;
    Size dimensions_;
    float maxLineWidth_ = 0;
    bool shrinkToFit_ = false;
    bool wrap_ = true;
    TextHAlignment horizontal_ = TextHAlignment::Left;
    TextVAlignment vertical_ = TextVAlignment::Top;

    mutable TextLayout layout_;
    mutable bool laidOut_ = false;
    Ref<Texture> texture_;
    Rect textureArea_;
    float density_ = 0;
};

}  // namespace engine
