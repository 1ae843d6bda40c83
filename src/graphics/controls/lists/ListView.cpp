/*
 * Paints a table in layers: the tiled ground, the bevelled frame, the headings, then the rows
 * under a clip and the column lines over them. titleHeight ties the layers together: rows,
 * selection and separators start that far below the top, and zero means that no headings are
 * drawn. The column widths, added up from the left edge, place headings and separators alike.
 * noFrame drops the frame, the heading bevels and the separators.
 */
#include "graphics/controls/lists/ListView.h"

#include <algorithm>

#include "graphics/DBufferGraphics.h"

namespace {

constexpr int kPlainTitleHeight = 20;

}  // namespace

ListView::ListView(const DRect& area, int controlId, int columnCount)
    : CellList(area, controlId, columnCount, {.lineSpace = 40, .springsBackAtScreenEdge = true}) {}

void ListView::CollumnInfo(int column, const char* title, int width) {
    CellList::CollumnInfo(column, title, width);
    // Puts the height back to 20 whatever settitleBG set before, so settitleBG has to come after
    // the titled columns for its height to last.
    if (title) titleHeight = kPlainTitleHeight;
}

void ListView::settitleBG(const QVImage* image, int height) {
    titleBG = image;
    if (height > 0) titleHeight = height;
}

void ListView::onPaint(DBufferGraphics* g) {
    drawBackground(g);
    if (!noFrame) DrawFrame(g);
    if (titleHeight > 0) DrawTitle(g);
    clipToRows(g);
    DrawItems(g);
    if (!noFrame) drawSeparators(g);
    g->resetClip();
}

void ListView::drawBackground(DBufferGraphics* g) const {
    g->setClip(rect.x, rect.y, rect.width, rect.height);
    g->drawImage(titleBG, rect.x, rect.y);
    const QVImage* tile = bgImage ? bgImage : defaultBgImage.get();
    // A tile without width or height would leave the loops below stepping by zero for ever.
    if (tile && tile->width > 0 && tile->height > 0) {
        // The tiles start below the title picture's own height. Without a picture they start below
        // the heading row, or at the very top when there is no frame.
        const int top = rect.y + (titleBG ? titleBG->height : noFrame ? 0 : titleHeight);
        for (int y = top; y < rect.y + rect.height; y += tile->height)
            for (int x = rect.x; x < rect.x + rect.width; x += tile->width) g->drawImage(tile, x, y, kDrawOpaque);
    }
    g->resetClip();
}

void ListView::DrawFrame(DBufferGraphics* g) const {
    const int left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    g->setColor_RGB(0xA6A6A6).drawLine(left - 2, top - 2, right + 1, top - 2);
    g->drawLine(left - 2, top - 2, left - 2, bottom + 1);
    g->setColor_RGB(0x888888).drawLine(left - 1, top - 1, right, top - 1);
    g->drawLine(left - 1, top - 1, left - 1, bottom);
    g->setColor_RGB(0xE2E2E2).drawLine(left - 1, bottom, right, bottom);
    g->drawLine(right, top, right, bottom);
}

void ListView::DrawTitle(DBufferGraphics* g) const {
    const int height = titleBG ? titleBG->height : kPlainTitleHeight;
    const int bottom = rect.y + height - 1;
    int left = rect.x;
    for (const Column& column : columns) {
        const int right = left + column.width - 1;
        // The first column has no neighbour on its left, hence no dividing line.
        if (&column != &columns.front()) g->drawImage(splitLine, left - 1, rect.y);
        if (!noFrame) {
            g->setColor_RGB(kWhite).drawLine(left, rect.y, right, rect.y);
            g->drawLine(left, rect.y, left, bottom);
            g->setColor_RGB(kOuterShadow).drawLine(left, bottom, right, bottom);
            g->setColor_RGB(kInnerShadow).drawLine(left + 1, bottom - 1, right - 2, bottom - 1);
            drawRightBevel(g, right, height);
        }
        drawTitleText(g, column, left, height, whiteText);
        left += column.width;
    }
}

int ListView::textColorOf(int row) const {
    if (!paintItemBg) return kWhite;
    if (!rows[row].enabled) return kDisabledGrey;
    return row == selectedIndex || whiteText ? kWhite : kBlack;
}

void ListView::DrawItems(DBufferGraphics* g) const {
    for (int row = 0; row < getRowCount(); ++row) {
        const int top = rect.y + titleHeight - scroll + row * lineSpace;
        if (!isInView(top)) continue;
        g->setColor_RGB(textColorOf(row));
        if (paintItemBg && row == selectedIndex) drawSelection(g, top);
        drawCells(g, rows[row], top, {.plain = 2, .afterIcon = 7});
    }
}

// Fills ignore the clip, so a row that is half out of the box is cut here.
void ListView::drawSelection(DBufferGraphics* g, int top) const {
    // With a title height of 20 and a scroll of 15, row 0 starts at rect.y + 5: the fill begins at
    // rect.y + 20 and is 45 - 20 = 25 high.
    const int from = std::max(top, rect.y + titleHeight);
    const int height = std::min(top + lineSpace, rect.y + rect.height) - from;
    if (height <= 0) return;
    if (isSelectedEnabled())
        g->fillTransRect_TintBlue(rect.x, from, rect.width, height);
    else
        g->fillTransRect_Grey(rect.x, from, rect.width, height);
}

void ListView::drawSeparators(DBufferGraphics* g) const {
    const int top = rect.y + titleHeight, bottom = rect.y + rect.height - 1;
    int left = rect.x;
    for (const Column& column : columns) {
        g->setColor_RGB(kWhite).drawLine(left, top, left, bottom);
        // Moved on before the grey line is drawn: a first column 100 wide has white at 0 and grey
        // at 99, and the next white line falls at 100.
        left += column.width;
        g->setColor_RGB(0xC3C3C3).drawLine(left - 1, top, left - 1, bottom);
    }
}
