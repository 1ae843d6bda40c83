/*
 * Centres a picture reckoned as 640 by 400 and removes itself at a touch: an 800 by 480 screen
 * gives (80, 40), and a smaller one is held at 0.
 */
#include "ui/account/title/SeeLogoScreen.h"

#include <algorithm>

#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"

void SeeLogoScreen::onPaint(DBufferGraphics* graphics) {
    constexpr int kWidth = 640, kHeight = 400;
    const ChessViewTool* screen = ChessViewTool::getInstance();
    graphics->drawImage(picture.get(), std::max((screen->getScreenWidth() - kWidth) / 2, 0),
                        std::max((screen->getScreenHeight() - kHeight) / 2, 0));
    Screen::onPaint(graphics);
}

bool SeeLogoScreen::pointerPressed(int, int) {
    removeScreen(this, true);
    return false;
}
