#include "platform/ui/Button.h"

namespace ui {

Button::Button() : ButtonFace(static_cast<Object&>(*this)) {}

void Button::setSelected(bool selected) {
    ButtonFace::setSelected(selected);
    setPage("button", selected);
}

void Button::setText(const std::string& text) {
    Component::setText(text);
    getTitleLabel()->setString(getChild("title") ? "" : text);
}

std::string Button::getText() const {
    return getChild("title") ? Component::getText() : getTitleLabel()->getString();
}

void Button::setIcon(const std::string& name) {
    Component::setIcon(name);
    setFaceIcon(getChild("icon") ? "" : name);
}

void Button::onClicked() {
    if (mode_ == Mode::Check || (mode_ == Mode::Radio && !isSelected())) {
        setSelected(!isSelected());
        emit(EventType::Changed);
    }
    if (action_) action_();
}

}  // namespace ui
