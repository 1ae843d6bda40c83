/*
 * Paints a shop button, with image and caption each centred in the cell, and passes a choice to
 * the owning screen along with the cell's offer state.
 */
#include "screens/classic/store/XianRenListColumnItem.h"

#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"
#include "screens/classic/store/StoreInfoScreen.h"

void XianRenListColumnItem::onPaint(DBufferGraphics* g, int x, int y, int width, int height) {
    constexpr int kInk = 0x000000, kGrey = 0xA6A6A6;
    g->drawImage(normalImage, x + (width - widthOf(normalImage)) / 2, y + (height - heightOf(normalImage)) / 2);
    g->setColor_RGB(enabled ? kInk : kGrey);
    g->drawString(caption, x + (width - g->getStringWidth(caption)) / 2, y + (height - g->getCurrFontHeight()) / 2);
}

void XianRenListColumnItem::onMessage(int code, int row, int, NewListView*) {
    // Keep this last: the cell may be gone when it returns.
    if (code == kChosen) screen->onCellPressed(row, kind);
}
