/*
 * Connects the engine's input field, which serves as the label of a Text, to widget events, and
 * lets an edit box tell a delegate as well. The constructors install hooks on the field; EditBox
 * wraps the ones TextField set, so the delegate hears of a change before the event goes out.
 */
#include "platform/widgets/TextField.h"

#include <utility>

namespace widgets {
namespace {

constexpr const char* kThemeBox = "theme/input_9.png";
constexpr float kThemePadding = 8;

}  // namespace

TextField::TextField() : Text(engine::TextField::create()) {
    setTouchEnabled(true);
    field().onAttach = [this] {
        emit(EventType::EditBegin);
        return true;
    };
    field().onDetach = [this] {
        // Leaving the scene also ends the editing, when whoever listened may be gone.
        if (isRunning()) emit(EventType::EditEnd);
        return true;
    };
    field().onInsert = [this](std::string_view text) {
        if (text == "\n") emit(EventType::Submit);
        // Numeric judges an insertion as a whole: "12" gives true, "12a" false. A newline passes
        // in both modes.
        return mode_ == InputMode::Any || text.find_first_not_of("0123456789\n") == text.npos;
    };
    field().onChanged = [this] {
        followContent();
        emit(EventType::Changed);
    };
}

void TextField::setTextColor(engine::Color4B ink) {
    ink_ = ink;
    field().setTextColor(ink);
}

TextField* TextField::copyFieldTo(TextField* copy) const {
    copyTo(copy);
    copy->mode_ = mode_;
    copy->setTextColor(ink_);
    copy->setPlaceHolder(field().getPlaceHolder());
    copy->setMaxLength(field().getMaxLength());
    copy->setPasswordEnabled(field().isPasswordEnabled());
    return copy;
}

EditBox::EditBox() {
    // These live on the inner field, not among the handlers, which a clone would copy.
    field().onAttach = [this, report = field().onAttach] {
        if (delegate_) delegate_->editBoxEditingDidBegin(this);
        return report();
    };
    field().onDetach = [this, report = field().onDetach] {
        if (delegate_) delegate_->editBoxEditingDidEnd(this);
        // Tested again, as the first call may have cleared the delegate.
        if (delegate_) delegate_->editBoxReturn(this);
        return report();
    };
    field().onChanged = [this, report = field().onChanged] {
        if (delegate_) delegate_->editBoxTextChanged(this, getText());
        report();
    };
}

EditBox* EditBox::create(engine::Size size, const std::string& picture) {
    auto* box = engine::create<EditBox>();
    box->setContentSize(size);
    box->setPicture(picture.empty() ? kThemeBox : picture);
    box->setPadding(kThemePadding);
    return box;
}

void EditBox::onExit() {
    // Hooks that run while the box leaves the scene find no delegate, so one that is already gone
    // is not called; the pointer is put back for the box's next time in the scene.
    EditBoxDelegate* delegate = std::exchange(delegate_, nullptr);
    TextField::onExit();
    delegate_ = delegate;
}

}  // namespace widgets
