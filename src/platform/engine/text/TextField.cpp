/*
 * Keeps the keyboard with at most one field, held in a file-wide pointer that attaching,
 * detaching, leaving the scene and destruction keep up to date. Entered text lives in value_,
 * apart from what the base Label shows; refresh hands Label either the placeholder, asterisks or
 * the value. Typing and deleting go through edit, which also calls onChanged, so a plain setString
 * does not.
 */
#include "platform/engine/text/TextField.h"

#include "platform/engine/Director.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/text/Utf8.h"

namespace engine {
namespace {

TextField* attachedField = nullptr;

}  // namespace

// Clears the pointer without asking onDetach, so that getAttached never returns a destroyed field.
TextField::~TextField() {
    if (isAttached()) attachedField = nullptr;
}

TextField* TextField::create(std::string placeholder, std::string font, float fontSize) {
    auto* field = engine::create<TextField>();
    field->setFontName(std::move(font));
    field->setFontSize(fontSize);
    field->setPlaceHolder(std::move(placeholder));
    return field;
}

TextField* TextField::getAttached() {
    return attachedField;
}

bool TextField::attachWithIME() {
    if (isAttached()) return true;
    // The other field lets go before onAttach is asked here, so a refusal by onAttach can leave no
    // field attached.
    if (attachedField && !attachedField->detachWithIME()) return false;
    if (onAttach && !onAttach()) return false;
    attachedField = this;
    return true;
}

bool TextField::detachWithIME() {
    if (!isAttached()) return true;
    // Let go first: the hook may remove the field or attach another.
    attachedField = nullptr;
    if (!onDetach || onDetach()) return true;
    // A refusal takes the keyboard back only if the hook has not given it to another field.
    if (!attachedField) attachedField = this;
    return false;
}

void TextField::insertText(std::string_view text) {
    const size_t newline = text.find('\n');
    std::u32string typed = utf8::decode(text.substr(0, newline));
    // With a limit of 5 and 3 characters held, typing "abcd" adds "ab". Text behind the first
    // newline is dropped.
    if (maxLength_ > 0) typed = typed.substr(0, std::max(maxLength_ - getCharCount(), 0));
    const std::string addition = utf8::encode(typed);
    if (!addition.empty() && (!onInsert || onInsert(addition))) edit(value_ + addition);
    if (newline != text.npos && (!onInsert || onInsert("\n"))) detachWithIME();
}

void TextField::deleteBackward() {
    // Works on characters, not bytes, so a multi-byte character goes as a whole.
    std::u32string characters = utf8::decode(value_);
    if (characters.empty()) return;
    if (onDelete && !onDelete(utf8::encode(characters.substr(characters.size() - 1)))) return;
    characters.pop_back();
    edit(utf8::encode(characters));
}

void TextField::edit(std::string text) {
    setString(std::move(text));
    if (onChanged) onChanged();
}

void TextField::setString(std::string text) {
    value_ = std::move(text);
    refresh();
}

int TextField::getCharCount() const {
    return static_cast<int>(utf8::length(value_));
}

void TextField::setPlaceHolder(std::string text) {
    placeholder_ = std::move(text);
    refresh();
}

void TextField::setPlaceHolderColor(Color4B ink) {
    placeholderColor_ = ink;
    refresh();
}

void TextField::setTextColor(Color4B ink) {
    valueColor_ = ink;
    refresh();
}

void TextField::setPasswordEnabled(bool password) {
    password_ = password;
    refresh();
}

void TextField::refresh() {
    // Must name Label's version: this class's own setString calls refresh again, without end.
    Label::setString(value_.empty() ? placeholder_ : password_ ? std::string(getCharCount(), '*') : value_);
    Label::setTextColor(value_.empty() ? placeholderColor_ : valueColor_);
}

void TextField::onExit() {
    // A refusal does not count on exit. The second check spares a field that the hook has attached
    // instead.
    if (isAttached() && !detachWithIME() && isAttached()) attachedField = nullptr;
    Label::onExit();
}

void TextField::draw(Renderer& renderer, const Transform& toWorld) {
    Label::draw(renderer, toWorld);
    const bool caretLit =
        Director::getInstance()->getTotalFrames() % Director::kTicksPerSecond < Director::kTicksPerSecond / 2;
    if (!isAttached() || !caretLit) return;
    const TextLayout& text = layout();
    const Vec2 caret =
        value_.empty() ? lineOrigin(0) : lineOrigin(text.lines.size() - 1) + Vec2(text.lines.back().width, 0);
    renderer.drawQuad({nullptr, valueColor_ * getDisplayedColor()}, toWorld, Rect(caret, {1, text.lineHeight}));
}

}  // namespace engine
