#pragma once

#include "platform/engine/text/TextField.h"
#include "platform/widgets/Text.h"

namespace widgets {

/// A line of input that takes the keyboard when tapped. It emits EditBegin, Changed, Submit and EditEnd.
class TextField : public Text {
public:
    enum class InputMode { Any, Numeric };

    TextField();
    static TextField* create() { return engine::create<TextField>(); }

    void setPlaceHolder(const std::string& text) { field().setPlaceHolder(text); }
    void setPlaceHolderColor(engine::Color4B ink) { field().setPlaceHolderColor(ink); }
    /// In characters; 0 is no limit.
    void setMaxLength(int characters) { field().setMaxLength(characters); }
    void setPasswordEnabled(bool password) { field().setPasswordEnabled(password); }
    void setInputMode(InputMode mode) { mode_ = mode; }
    void setTextColor(engine::Color4B ink) override;
    void attachWithIME() { field().attachWithIME(); }
    void detachWithIME() { field().detachWithIME(); }

protected:
    engine::TextField& field() const { return static_cast<engine::TextField&>(label()); }
    Widget* duplicate() const override { return copyFieldTo(create()); }
    TextField* copyFieldTo(TextField* copy) const;
    void onClicked() override { attachWithIME(); }

private:
    InputMode mode_ = InputMode::Any;
    engine::Color4B ink_ = engine::color::kWhite;
};

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    /// Follows every end of editing.
    virtual void editBoxReturn(EditBox*) {}
};

/// A text field that reports to a delegate.
class EditBox : public TextField {
public:
    EditBox();
    /// On the theme's input box unless a picture is given.
    static EditBox* create(engine::Size size, const std::string& picture = {});

    /// The delegate must outlive the box's time in the scene.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    void onExit() override;

protected:
    Widget* duplicate() const override { return copyFieldTo(engine::create<EditBox>()); }

private:
    EditBoxDelegate* delegate_ = nullptr;
};

}  // namespace widgets
