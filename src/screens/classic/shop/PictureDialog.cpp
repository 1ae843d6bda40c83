/*
 * Takes the dialog's size from the loaded background before centring it, and paints that picture
 * ahead of the base class so that the controls lie on top.
 */
#include "screens/classic/shop/PictureDialog.h"

#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"

PictureDialog::PictureDialog(ScreenId id, std::string_view backgroundFile)
    : DialogScreen(id), background(CreateGlobalImageFile(backgroundFile)) {
    rect = {0, 0, widthOf(background.get()), heightOf(background.get())};
    center();
    drawBackground = false;
}

void PictureDialog::onPaint(DBufferGraphics* g) {
    g->drawImage(background.get(), rect.x, rect.y);
    DialogScreen::onPaint(g);
}
