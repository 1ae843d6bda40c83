#pragma once

#include "platform/engine/text/Label.h"
#include "platform/widgets/Widget.h"

namespace widgets {

/// A caption. Without a size it is as large as its text; with one, the letters shrink until they fit.
class Text : public Widget {
public:
    Text();
    static Text* create(const std::string& text = {}, const std::string& font = {},
                        float fontSize = engine::TextStyle::kDefaultSize);

    void setText(const std::string& text) override;
    std::string getText() const override { return getString(); }
    void setString(const std::string& text) { setText(text); }
    virtual const std::string& getString() const { return label_->getString(); }

    void setStyle(const engine::TextStyle& style);
    const engine::TextStyle& getStyle() const { return label_->getStyle(); }
    void setFontSize(float size);
    float getFontSize() const { return getStyle().size; }
    void setFontName(const std::string& font);
    virtual void setTextColor(engine::Color4B ink) { label_->setTextColor(ink); }
    engine::Color4B getTextColor() const { return label_->getTextColor(); }
    /// A text takes the colour as its ink: tinting the theme's dark ink would show nothing.
    void setColor(engine::Color3B rgb) { setTextColor(rgb); }
    engine::Color3B getColor() const { return getTextColor().rgb(); }
    void enableOutline(engine::Color4B ink, float width = 1) { label_->enableOutline(ink, width); }
    void enableShadow(engine::Color4B ink = engine::color::kBlack, engine::Vec2 offset = {2, -2}) {
        label_->enableShadow(ink, offset);
    }
    void disableEffects() { label_->disableEffects(); }
    void setTextHorizontalAlignment(engine::TextHAlignment alignment);
    void setTextVerticalAlignment(engine::TextVAlignment alignment);

    /// Wraps at the width and is as tall as its lines.
    void setWrapWidth(float width);
    /// With a height of zero, the same as `setWrapWidth`.
    void setTextAreaSize(engine::Size size);
    /// What the letters themselves cover.
    engine::Size getTextSize() const { return label_->getTextSize(); }
    /// Room between the sides of a sized text and its letters.
    void setPadding(float padding);
    void setContentSize(engine::Size size) override;

protected:
    explicit Text(engine::Label* label);
    engine::Label& label() const { return *label_; }
    Widget* duplicate() const override { return copyTo(engine::create<Text>()); }
    Text* copyTo(Text* copy) const;
    engine::Size naturalSize() const override;

private:
    void arrange();

    engine::Label* label_;
    engine::TextHAlignment horizontal_ = engine::TextHAlignment::Left;
    engine::TextVAlignment vertical_ = engine::TextVAlignment::Center;
    float wrapWidth_ = 0;
    float padding_ = 0;
};

/// A text that understands "[color=#RRGGBB]...[/color]"; other markup is dropped.
class RichText : public Text {
public:
    static RichText* create() { return engine::create<RichText>(); }

    void setText(const std::string& markup) override;
    const std::string& getString() const override { return markup_; }

protected:
    Widget* duplicate() const override { return copyTo(create()); }

private:
    std::string markup_;
};

}  // namespace widgets
