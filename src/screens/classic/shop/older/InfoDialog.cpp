/*
 * Builds the common frame of the information dialogs, with an icon and an end button, and closes
 * it on every input handled here. Derived dialogs supply the screen id and the icon.
 */
#include "screens/classic/shop/older/InfoDialog.h"

#include "graphics/controls/ChessIcon.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/GameKey.h"
#include "graphics/controls/Message.h"

InfoDialog::InfoDialog(ScreenId id, const QVImage* icon) : PictureDialog(id, "ui/StoreInfoScreen/good_bg.png") {
    // Icon and button share id 0, so onMessage needs no case for each.
    addControl<ChessIcon>(icon, DRect(rect.x + 53, rect.y + 36, 32, 32), 0);
    addControl<DImageButton>(at(271, 214), 0, closeImage.get());
}

void InfoDialog::onMessage(Message* message) {
    if (message->type == DImageButton::kReleased) close();
}

bool InfoDialog::RpointerPressed(int, int) {
    close();
    return true;
}

bool InfoDialog::onKeyPressed(int key) {
    if (key != kKeyBack) return PictureDialog::onKeyPressed(key);
    close();
    // True marks the key as handled.
    return true;
}
