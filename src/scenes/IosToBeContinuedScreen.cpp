/*
 * Paints the picture beneath whatever the base screen draws; a press removes the screen, then sets
 * the menu bar's visibility from popVisibleStats.
 */
#include "scenes/IosToBeContinuedScreen.h"

#include "graphics/DBufferGraphics.h"
#include "screens/classic/menu/MenuBarController.h"

void IosToBeContinuedScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(picture.get(), 0, 0);
    Screen::onPaint(graphics);
}

bool IosToBeContinuedScreen::pointerPressed(int, int) {
    removeScreen(this, true);
    MenuBarController* bar = MenuBarController::getInstance();
    bar->setViewVisible(bar->popVisibleStats());
    return false;
}
