/*
 * Draws a box with a tiled background and an optional title strip, and keeps presses inside it
 * from going further. The constructor saves the menu bar's visibility and hides the bar, and
 * onRemove puts the saved state back, so each dialog made needs its one onRemove. The owner sets
 * the size in rect and then calls center. Pictures that fail to load are left out of the drawing.
 */
#include "app/DialogScreen.h"

#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"
#include "screens/classic/menu/MenuBarController.h"

namespace {

constexpr int kBackgroundTopUnderTitle = 20;
constexpr int kFrameTop = 28;

}  // namespace

DialogScreen::DialogScreen(ScreenId id)
    : Screen(id),
      bgImage(loadLayoutPicture("63")),
      titleLeftImage(loadLayoutPicture("ui/MenuBar/btl_box")),
      titleMidImage(loadLayoutPicture("ui/MenuBar/btc_box")),
      titleRightImage(loadLayoutPicture("ui/MenuBar/btr_box")) {
    auto* menuBar = MenuBarController::getInstance();
    // Saved before the bar is hidden, or onRemove would bring back the hidden state.
    menuBar->pushVisibleStats();
    menuBar->setViewVisible(false);
    menuBar->setViewVisibleLock(true);
}

void DialogScreen::onRemove() {
    auto* menuBar = MenuBarController::getInstance();
    menuBar->setViewVisible(menuBar->popVisibleStats());
}

// The controls get the press first. A press on bare background still answers true, since it lies
// within the box.
bool DialogScreen::pointerPressed(int x, int y) {
    return Screen::pointerPressed(x, y) || QVControl::contains(rect, x, y);
}

// An empty text counts as a title too: the strip is drawn and the background starts lower.
void DialogScreen::SetTitle(std::string text) {
    title = std::move(text);
    hasTitle = true;
}

// Needs the final width and height, and must be called again if they change. A box larger than the
// screen gets a negative corner and overhangs on both sides.
void DialogScreen::center() {
    rect.x = (ChessViewTool::getInstance()->getScreenWidth() - rect.width) / 2;
    rect.y = (DESIGN_SCREEN_SIZE_Y - rect.height) / 2;
}

void DialogScreen::onPaint(DBufferGraphics* graphics) {
    // Whole tiles are drawn, so the last row and column may overrun the box. With a height of 200,
    // a title and tiles 64 high, rows start at 20, 84 and 148, and the clip cuts the last from 212
    // to 200.
    graphics->setClip(rect.x, rect.y, rect.width, rect.height);
    if (drawBackground && bgImage) {
        const int top = rect.y + (hasTitle ? kBackgroundTopUnderTitle : 0);
        for (int y = top; y < rect.y + rect.height; y += bgImage->height) {
            for (int x = rect.x; x < rect.x + rect.width; x += bgImage->width) graphics->drawImage(bgImage.get(), x, y);
        }
    }
    graphics->resetClip();
    if (hasTitle) DrawTitle(graphics);
    Screen::onPaint(graphics);
}

void DialogScreen::DrawTitle(DBufferGraphics* graphics) {
    if (!titleLeftImage || !titleMidImage || !titleRightImage) return;
    const int left = titleLeftImage->width, middle = titleMidImage->width;
    // Leaves a rest of at least one pixel and at most one tile for the right end. With a width of
    // 300, a left end of 20 and tiles of 10, 27 tiles reach from 20 to 290. The ends are drawn
    // afterwards, over the tiles.
    for (int i = 0; i < (rect.width - left - 1) / middle; ++i) {
        graphics->drawImage(titleMidImage.get(), rect.x + left + i * middle, rect.y, kDrawOpaque);
    }
    graphics->drawImage(titleLeftImage.get(), rect.x, rect.y);
    graphics->drawImage(titleRightImage.get(), rect.x + rect.width - titleRightImage->width, rect.y);

    graphics->setColor_RGB(0).drawRect(rect.x + 1, rect.y + kFrameTop, rect.x + rect.width - 2,
                                       rect.y + rect.height - 2);
    graphics->drawString(title, rect.x + rect.width / 2 - graphics->getStringWidth(title) / 2,
                         rect.y + titleLeftImage->height / 2 - graphics->getCurrFontHeight() / 2);
}
