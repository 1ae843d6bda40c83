/*
 * Draws a table from pictures and adds turning by pages to the scrolling list. A page is just a
 * scroll offset of rowsPerPage whole rows, and both page counts are worked out anew in addElement
 * as rows come in. So paging has to be on before the rows are added, or the counts stay 0.
 * showPage and showPreviousPage set currentPage and scroll together, a drag derives currentPage
 * back from scroll, and painting reads scroll alone.
 */
#include "graphics/controls/lists/NewListView.h"

#include <algorithm>

#include "core/Arithmetic.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/QVImage.h"

NewListView::NewListView(const DRect& area, int controlId, int columnCount, const QVImage* box, const QVImage* title,
                         const QVImage* row, const QVImage* selectedRow)
    : CellList(area, controlId, columnCount, {.lineSpace = 38}),
      bgImage(box),
      titleBG(title),
      rowBgImage(row),
      selectedImage(selectedRow) {}

void NewListView::addElement() {
    CellList::addElement();
    if (!paging) return;
    rowsPerPage = std::max(viewLength() / lineSpace, 0);
    // Rounds up, so a part-filled page counts: 11 rows at 5 to the page give (11 + 4) / 5 = 3.
    if (rowsPerPage > 0) pageCount = (getRowCount() + rowsPerPage - 1) / rowsPerPage;
}

void NewListView::setColumnItem(int row, int column, std::unique_ptr<NewColumnItem> item) {
    // The raw pointer is handed over first, as item is null after the move. When the cell doesn't
    // exist, the item is destroyed on return.
    setItem(row, column, item.get());
    if (Cell* cell = cellAt(row, column)) cell->ownedItem = std::move(item);
}

void NewListView::setImage(int row, int column, const QVImage* image, int x) {
    if (Cell* cell = cellAt(row, column)) {
        cell->image = image;
        cell->imageX = x;
    }
}

void NewListView::CollumnInfo(int column, const char* title, int width) {
    CellList::CollumnInfo(column, title, width);
    if (title && titleBG) titleHeight = titleBG->height;
}

void NewListView::showPage(int page) {
    if (!paging || page < 0 || page >= pageCount) return;
    currentPage = page;
    // Page 2 at 5 rows of 38 starts at 2 * 38 * 5 = 380.
    scroll = page * lineSpace * rowsPerPage;
}

void NewListView::showPreviousPage() {
    if (!paging) return;
    if (currentPage > 0) scroll = --currentPage * lineSpace * rowsPerPage;
    scroll = std::max(scroll, 0);
}

void NewListView::showNextPage() {
    if (!paging) return;
    showPage(currentPage + 1);
    // Runs even when showPage turned the number down, as it does on the last page.
    springBack();
}

void NewListView::showFirstPage() {
    if (paging) scroll = 0;
}

void NewListView::showLastPage() {
    if (paging) scroll = std::max(endPosition(), 0);
}

bool NewListView::pointerPressDragged(int x, int y) {
    CellList::pointerPressDragged(x, y);
    if (paging && dragPosition) {
        const int bottomRow = (scroll + viewLength()) / lineSpace;
        // The row at the lower edge decides the page: row 7 at 5 to the page is page 1. The outer
        // max covers a pageCount of 0, which would give -1.
        currentPage = std::max(std::min(divideOrZero(bottomRow, rowsPerPage), pageCount - 1), 0);
    }
    return true;
}

void NewListView::onPaint(DBufferGraphics* g) {
    g->drawImage(bgImage, rect.x, rect.y);
    if (titleHeight > 0) DrawTitle(g);
    clipToRows(g);
    DrawItems(g);
    g->resetClip();
}

void NewListView::DrawTitle(DBufferGraphics* g) const {
    g->drawImage(titleBG, rect.x, rect.y);
    int left = rect.x;
    for (const Column& column : columns) {
        g->drawImage(splitLine, left - 1, rect.y - 1);
        if (titleBevels && !splitLine) {
            if (&column != &columns.front())
                g->setColor_RGB(kWhite).drawLine(left, rect.y, left, rect.y + titleHeight - 1);
            if (&column != &columns.back()) drawRightBevel(g, left + column.width - 1, titleHeight);
        }
        drawTitleText(g, column, left, titleHeight, whiteText);
        left += column.width;
    }
}

void NewListView::DrawItems(DBufferGraphics* g) const {
    for (int row = 0; row < getRowCount(); ++row) {
        const int top = rect.y + titleHeight - scroll + row * lineSpace;
        if (!isInView(top)) continue;
        const bool isEnabled = rows[row].enabled;
        g->drawImage(rowBgImage, rect.x, top);
        if (row == selectedIndex && isEnabled) g->drawImage(selectedImage, rect.x, top);
        g->setColor_RGB(whiteText ? kWhite : isEnabled ? kBlack : kDisabledGrey);
        drawCells(g, rows[row], top, {.plain = 10, .afterIcon = 5});
    }
}
