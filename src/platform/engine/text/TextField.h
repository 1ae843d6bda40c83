#pragma once

#include "platform/engine/text/Label.h"

namespace engine {

/// A label that takes keyboard text while it is attached. Its owner decides which touch attaches it.
class TextField : public Label {
public:
    ~TextField() override;
    static TextField* create(std::string placeholder = {}, std::string font = {},
                             float fontSize = TextStyle::kDefaultSize);
    /// The one field that has the keyboard, or null.
    static TextField* getAttached();

    /// Takes the keyboard from any other field. False when a hook refuses.
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttached() const { return getAttached() == this; }
    /// Typed text. A newline ends the input.
    virtual void insertText(std::string_view text);
    virtual void deleteBackward();

    void setString(std::string text) override;
    const std::string& getString() const override { return value_; }
    int getCharCount() const;
    void setPlaceHolder(std::string text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color4B ink);
    /// The colour of entered text; the label's own text colour changes with what it shows.
    void setTextColor(Color4B ink);
    /// In characters; 0 is no limit.
    void setMaxLength(int characters) { maxLength_ = characters; }
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool password);
    bool isPasswordEnabled() const { return password_; }

    void onExit() override;
    void draw(Renderer& renderer, const Transform& toWorld) override;

    /// These are asked first and return false to refuse. `onInsert` is also asked about the newline.
    std::function<bool()> onAttach;
    std::function<bool()> onDetach;
    std::function<bool(std::string_view text)> onInsert;
    std::function<bool(std::string_view text)> onDelete;
    /// After typing or deleting has changed the text.
    std::function<void()> onChanged;

private:
    void refresh();
    void edit(std::string text);

    std::string value_;
    std::string placeholder_;
    Color4B valueColor_ = color::kWhite;
    Color4B placeholderColor_ = color::kGray;
    int maxLength_ = 0;
    bool password_ = false;
};

}  // namespace engine
