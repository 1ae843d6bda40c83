/*
 * Lays cells out in rows at a fixed pitch and turns clicks into messages to the items in the
 * cells. Clicks and right presses both go through choose, which settles the selected row and
 * column before the item hears of it; isSelectedEnabled and the flat index read them afterwards.
 * Painting and getItemRect both take a row's place from topOf, so they move together when scroll
 * changes.
 */
#include "graphics/controls/lists/GridView.h"

#include "graphics/DBufferGraphics.h"

namespace {

constexpr int kRowPitch = 112;
constexpr int kRowsWithoutScrolling = 3;
constexpr int kGapBelowItem = 10;

}  // namespace

GridView::GridView(const DRect& area, int controlId, int columnCount)
    : CellList(area, controlId, columnCount,
               {.lineSpace = kRowPitch, .springsBackAtScreenEdge = true, .columnGap = 8}) {}

void GridView::setEnable(int index, bool on) {
    // The flat index counts six cells to a row: 8 is row 1, column 2.
    if (const Cell* cell = cellAt(index / kCellsPerRow, index % kCellsPerRow); cell && cell->item)
        cell->item->enabled = on;
}

bool GridView::isSelectedEnabled() const {
    const Cell* cell = cellAt(selectedIndex, selectedColumn);
    return cell && cell->item && cell->item->enabled;
}

int GridView::topOf(int row) const {
    return rect.y - scroll + row * kRowPitch;
}

engine::Rect GridView::getItemRect(int itemId) const {
    engine::Rect found;
    for (int row = 0; row < getRowCount(); ++row) {
        // The scan of a row stops at its first empty cell, so a row must be filled from the left
        // for its items to be found.
        for (int column = 0; column < std::ssize(columns) && cellAt(row, column)->item; ++column) {
            if (cellAt(row, column)->item->itemId != itemId) continue;
            const int width = columns[column].width;
            found = engine::Rect(rect.x + (width + manner.columnGap) * column, topOf(row), width,
                                 lineSpace - kGapBelowItem);
            break;
        }
    }
    return found;
}

bool GridView::pointerPressed(int, int y) {
    dragPosition = y;
    return false;
}

bool GridView::pointerPressDragged(int x, int y) {
    return getRowCount() <= kRowsWithoutScrolling || CellList::pointerPressDragged(x, y);
}

void GridView::springBack() {
    // Rounds down to a whole row first: at a pitch of 112, a scroll of 250 becomes 224.
    scroll -= scroll % lineSpace;
    CellList::springBack();
}

bool GridView::choose(int x, int y, CellItem::Code code) {
    if (!contains(x, y)) return false;
    const Cell* cell = selectCellAt(x, y);
    // A press inside the box but on no cell still counts as handled.
    if (!cell) return true;
    selectedColumn = getSelectedColumn(x, y);
    // A disabled item still shows its details.
    if (cell->item && (cell->item->enabled || code == CellItem::kLongPressed))
        cell->item->notify(code, selectedIndex, selectedColumn, this);
    return true;
}

void GridView::onPaint(DBufferGraphics* g) {
    clipToRows(g);
    for (int row = 0; row < getRowCount(); ++row)
        if (isInView(topOf(row))) drawCells(g, rows[row], topOf(row), {.plain = 2, .afterIcon = 7});
    g->resetClip();
}
