/*
 * Builds buttons and check boxes whose look sits in ButtonFace; a copy is a new widget of the same
 * class that takes over that face.
 */
#include "platform/widgets/Button.h"

namespace widgets {

Button::Button() : ButtonFace(static_cast<Widget&>(*this)) {
    setAnchorPoint(engine::anchor::kCenter);
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* button = engine::create<Button>();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

Widget* Button::duplicate() const {
    Button* copy = create();
    copyFaceTo(*copy);
    return copy;
}

Widget* CheckBox::duplicate() const {
    CheckBox* copy = create();
    copyFaceTo(*copy);
    return copy;
}

void CheckBox::onClicked() {
    // Flipped before the event, so a Changed handler already reads the new state.
    setSelected(!isSelected());
    emit(EventType::Changed);
}

}  // namespace widgets
