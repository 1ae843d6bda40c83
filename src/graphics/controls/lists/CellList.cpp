/*
 * Holds the rows and columns of a list and turns pointer events into scrolling, selection and
 * messages, while derived lists do the painting with the drawing helpers here. Hit testing adds
 * the scroll offset to the pointer's place and divides by the line space. A press selects a cell
 * and informs its item or the screen, drags change the offset without limit, and the release pulls
 * it back into range. The sideways manner swaps the axes, so the same code serves both directions.
 */
#include "graphics/controls/lists/CellList.h"

#include <algorithm>

#include "app/Sounds.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/QVImage.h"

namespace {

constexpr int kLongPressSound = 0;
constexpr int kBottomMargin = 2;

}  // namespace

// The line space is read from the member `manner`, which must therefore stay declared before
// `lineSpace`.
CellList::CellList(const DRect& area, int controlId, int columnCount, Manner listManner)
    : QVControl(area, controlId), manner(listManner), columns(std::max(columnCount, 0)), lineSpace(manner.lineSpace) {}

// The row gets one cell for each column, which lets cellAt and drawCells index the cells by column
// number. `addedAs` takes the row count from before the push.
void CellList::addElement() {
    rows.push_back({.cells = std::vector<Cell>(columns.size()), .addedAs = getRowCount()});
}

// The selection must go with the rows, since isSelectedEnabled uses it as an index.
void CellList::removeAll() {
    rows.clear();
    clearSelection();
}

// kNone is a valid argument and gives null, so hit-test results can be passed in unchecked.
CellList::Cell* CellList::cellAt(int row, int column) {
    const bool exists = row >= 0 && row < getRowCount() && column >= 0 && column < std::ssize(columns);
    return exists ? &rows[row].cells[column] : nullptr;
}

// Null and empty text differ only when shown: getString returns an empty string for both.
void CellList::setString(int row, int column, const char* text) {
    if (Cell* cell = cellAt(row, column)) cell->text = text ? std::optional<std::string>(text) : std::nullopt;
}

std::string CellList::getString(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    return cell ? cell->text.value_or("") : "";
}

void CellList::setIcon(int row, int column, const QVImage* icon) {
    if (Cell* cell = cellAt(row, column)) cell->icon = icon;
}

const QVImage* CellList::getIcon(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    return cell ? cell->icon : nullptr;
}

// Only the pointer is kept, so the item must live until the cell is gone or gets another.
void CellList::setItem(int row, int column, CellItem* item) {
    if (Cell* cell = cellAt(row, column)) cell->item = item;
}

// A disabled row can still be selected here; isSelectedEnabled tells the two apart.
void CellList::setEnable(int row, bool on) {
    if (row >= 0 && row < getRowCount()) rows[row].enabled = on;
}

void CellList::CollumnInfo(int column, const char* title, int width) {
    if (column >= 0 && column < std::ssize(columns)) columns[column] = {title ? title : "", width};
}

// At least 1, because getSelectedItem divides by it.
void CellList::setLineSpace(int space) {
    lineSpace = std::max(space, 1);
}

// A row out of range, kNone included, leaves the selection as it was.
void CellList::setSelectedIndex(int row) {
    if (row >= 0 && row < getRowCount()) selectedIndex = row;
}

bool CellList::isSelectedEnabled() const {
    return selectedIndex != kNone && rows[selectedIndex].enabled;
}

int CellList::getSelectedItem(int px, int py) const {
    if (!contains({rect.x, rect.y + titleHeight, rect.width, rect.height}, px, py)) return kNone;
    // With the list at y 100, a title of 20, a line space of 30 and a scroll of 45, a point at y
    // 150 gives (150 - 100 - 20 + 45) / 30 = row 2.
    const int row = ((manner.sideways ? px - rect.x : py - rect.y - titleHeight) + scroll) / lineSpace;
    return row >= 0 && row < getRowCount() ? row : kNone;
}

int CellList::getSelectedColumn(int px, int py) const {
    DRect band(rect.x, rect.y + titleHeight, rect.width, rect.height);
    if (!contains(band, px, py)) return kNone;
    // The references narrow the band along one axis, column by column. With widths of 50 and 40
    // and a gap of 5, the second column starts 55 from the edge, and a point at 52 hits none.
    int& start = manner.sideways ? band.y : band.x;
    int& length = manner.sideways ? band.height : band.width;
    for (int column = 0; column < std::ssize(columns); ++column) {
        length = columns[column].width;
        if (contains(band, px, py)) return column;
        start += length + manner.columnGap;
    }
    return kNone;
}

const CellList::Cell* CellList::selectCellAt(int x, int y) {
    const int row = getSelectedItem(x, y);
    const Cell* cell = cellAt(row, getSelectedColumn(x, y));
    // A point in a gap or past the last row keeps the earlier selection.
    if (cell) selectedIndex = row;
    return cell;
}

void CellList::updatePosition() {
    constexpr int kBelowTheList = 20;
    dragPosition = rect.y + rect.height + kBelowTheList;
    springBack();
}

void CellList::springBack() {
    // The outer max must come last: 3 rows of 30 in a view of 120 end at -30, and the list then
    // has to rest at 0. With 10 rows the end is 180, and a scroll of 200 falls back to it.
    scroll = std::max(std::min(scroll, endPosition()), 0);
}

bool CellList::pointerPressed(int x, int y) {
    dragPosition = manner.sideways ? x : y;
    if (!contains(x, y)) return false;
    const Cell* cell = selectCellAt(x, y);
    // A plain cell reports to the screen, a cell with an item only to that item. CellItemOf casts
    // `this` without a check, so the item must be made for this kind of list. `cell` must not be
    // used after these calls, as a handler that empties the list frees it.
    if (cell && !cell->item)
        sendMessage(id + kPressed);
    else if (cell && cell->item->enabled)
        cell->item->notify(CellItem::kChosen, selectedIndex, getSelectedColumn(x, y), this);
    return true;
}

bool CellList::pointerPressDragged(int x, int y) {
    if (!dragPosition) return true;
    const int position = manner.sideways ? x : y;
    // A finger that moves from 200 to 180 adds 20, so the rows follow it.
    scroll += *dragPosition - position;
    dragPosition = position;

    // The selection is dropped once its row is no longer wholly in view: row 2 at a line space of
    // 30 starts at 60 and loses it at a scroll of 61.
    const int selectedStart = selectedIndex * lineSpace;
    if (selectedIndex != kNone && (selectedStart < scroll || selectedStart > scroll + viewLength() - lineSpace))
        clearSelection();
    // A finger that slides off the screen is never released.
    if (manner.springsBackAtScreenEdge && (y <= 0 || y >= ChessViewTool::getInstance()->getScreenHeight()))
        springBack();
    return true;
}

bool CellList::pointerReleased(int, int) {
    if (!dragPosition) return true;
    springBack();
    return false;
}

bool CellList::RpointerPressed(int x, int y) {
    // The row alone counts, so a long press in a column gap works too, and cell items are not
    // asked.
    const int row = contains(x, y) ? getSelectedItem(x, y) : kNone;
    if (row == kNone) return false;
    selectedIndex = row;
    sendMessage(id + kLongPressed);
    playSound(kLongPressSound);
    return true;
}

bool CellList::pointerClicked(int x, int y) {
    if (!contains(x, y)) return false;
    // A cell with an item was already told at the press, so it sends no click.
    if (const Cell* cell = selectCellAt(x, y); cell && !cell->item) sendMessage(id + kClicked);
    return true;
}

void CellList::clipToRows(DBufferGraphics* g) const {
    g->setClip(rect.x, rect.y + titleHeight, rect.width, rect.height - titleHeight - kBottomMargin);
}

bool CellList::isInView(int rowStart) const {
    // One more row on either side, since pictures may be taller than their row.
    return rowStart + 2 * lineSpace > rect.y && rowStart - lineSpace < rect.y + rect.height;
}

void CellList::drawTitleText(DBufferGraphics* g, const Column& column, int left, int height, bool white) const {
    g->setColor_RGB(white ? kWhite : kBlack);
    g->drawString(column.title, left + (column.width - g->getStringWidth(column.title)) / 2,
                  rect.y + (height - g->getCurrFontHeight()) / 2);
}

void CellList::drawRightBevel(DBufferGraphics* g, int right, int height) const {
    g->setColor_RGB(kOuterShadow).drawLine(right, rect.y, right, rect.y + height - 1);
    g->setColor_RGB(kInnerShadow).drawLine(right - 1, rect.y, right - 1, rect.y + height - 3);
}

// The font must be set before the call, as the text's height comes from it. An item replaces the
// cell's icon, text and image.
void CellList::drawCells(DBufferGraphics* g, const Row& row, int top, TextIndent indent) const {
    const int textTop = top + (lineSpace - g->getCurrFontHeight()) / 2;
    const auto drawCentred = [&](const QVImage* image, int x) {
        if (image) g->drawImage(image, x, top + (lineSpace - image->height) / 2);
    };
    int left = rect.x;
    for (size_t column = 0; column < columns.size(); ++column) {
        const Cell& cell = row.cells[column];
        if (cell.item) {
            cell.item->onPaint(g, left, top, columns[column].width, lineSpace);
        } else {
            drawCentred(cell.icon, left + 1);
            // The indent adds to the icon's width: an icon of 20 and an indent of 4 start the text
            // at 24.
            g->drawString(cell.shownText(), left + (cell.icon ? cell.icon->width + indent.afterIcon : indent.plain),
                          textTop);
            drawCentred(cell.image, left + cell.imageX);
        }
        left += columns[column].width + manner.columnGap;
    }
}
