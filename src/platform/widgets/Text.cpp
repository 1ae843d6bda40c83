/*
 * Shows a caption through one label that is a part of the widget. The setters that affect the
 * layout end in arrange, which has two cases: without a size the widget follows its content,
 * measured by naturalSize, and with one the label is fitted into the widget.
 */
#include "platform/widgets/Text.h"

#include "platform/widgets/parts/Caption.h"

namespace widgets {

using namespace engine;

Text::Text() : Text(engine::create<Caption>()) {}

Text::Text(Label* label) : label_(label) {
    setAnchorPoint(anchor::kCenter);
    label_->setAnchorPoint(anchor::kBottomLeft);
    addPart(label_);
}

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    auto* widget = engine::create<Text>();
    widget->setFontName(font);
    widget->setFontSize(fontSize);
    widget->setText(text);
    return widget;
}

void Text::setText(const std::string& text) {
    label_->setString(text);
    arrange();
}

void Text::setStyle(const TextStyle& style) {
    label_->setStyle(style);
    arrange();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    arrange();
}

void Text::setFontName(const std::string& font) {
    label_->setFontName(font);
    arrange();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    horizontal_ = alignment;
    arrange();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    vertical_ = alignment;
    arrange();
}

void Text::setPadding(float padding) {
    padding_ = padding;
    arrange();
}

void Text::setWrapWidth(float width) {
    wrapWidth_ = width;
    // The wrap width counts only in naturalSize, so a fixed size has to be given up first.
    ignoreContentAdaptWithSize(true);
    arrange();
}

void Text::setTextAreaSize(Size size) {
    if (size.isEmpty())
        setWrapWidth(size.width);
    else
        setContentSize(size);
}

void Text::setContentSize(Size size) {
    Widget::setContentSize(size);
    arrange();
}

Size Text::naturalSize() const {
    // Undoes what arrange set for a sized text, since the same label serves for measuring.
    label_->setShrinkToFit(false);
    label_->setWrapEnabled(true);
    label_->setDimensions(wrapWidth_, 0);
    label_->setPosition({});
    return label_->getContentSize();
}

void Text::arrange() {
    label_->setAlignment(horizontal_, vertical_);
    if (!isSized()) return followContent();
    label_->setShrinkToFit(true);
    // Wraps only where two lines have room: at font size 20, a height of 40 wraps and 39 keeps one
    // line.
    label_->setWrapEnabled(getHeight() >= 2 * getFontSize());
    label_->setDimensions(getWidth() - 2 * padding_, getHeight());
    label_->setPosition(padding_, 0);
}

Text* Text::copyTo(Text* copy) const {
    copy->horizontal_ = horizontal_;
    copy->vertical_ = vertical_;
    copy->wrapWidth_ = wrapWidth_;
    copy->padding_ = padding_;
    copy->setStyle(getStyle());
    // getString is virtual, so a RichText hands over its markup and the copy's setText parses it
    // again.
    copy->setText(getString());
    return copy;
}

void RichText::setText(const std::string& markup) {
    markup_ = markup;
    // The cast holds because RichText is built by the default Text constructor, which makes a
    // Caption.
    static_cast<Caption&>(label()).setMarkup(markup_);
    Text::setText(label().getString());
}

}  // namespace widgets
