#include "screens/classic/menu/main/ButtonStatus.h"

#include "platform/widgets/Widget.h"
#include "state/History.h"

ButtonStatus menuButtonStatus(MenuSlot slot) {
    return static_cast<ButtonStatus>(history->array_50[static_cast<size_t>(slot)]);
}

void ButtonSetStatus(widgets::Widget* button, MenuSlot slot) {
    const ButtonStatus status = menuButtonStatus(slot);
    if (status == ButtonStatus::Shown) button->setVisible(true);
    if (status == ButtonStatus::Hidden) button->setVisible(false);
    // The bar outlives a playthrough, so a button that is no longer disabled has to work again.
    button->setEnabled(status != ButtonStatus::Disabled);
}
