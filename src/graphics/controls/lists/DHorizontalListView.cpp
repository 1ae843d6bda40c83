/*
 * Reuses the rows of CellList as elements side by side: the line space becomes an element's width
 * and a column's width the height of a row inside it. Scrolling and hit testing come from the base
 * through the sideways manner. Painting first sorts the elements, once, then draws each with its
 * background, its cells from top to bottom and, if disabled, an overlay.
 */
#include "graphics/controls/lists/DHorizontalListView.h"

#include <algorithm>

#include "graphics/DBufferGraphics.h"
#include "graphics/QVImage.h"

namespace {

enum ElementRow { kHeadingRow, kDetailRow, kPriceRow };

constexpr int kHeadingFont = 2;
constexpr int kCyan = 0x00FFFF, kOrange = 0xFFAC1C;
constexpr int kTextTop = 5, kIconTop = 10, kCaptionTop = 16;
constexpr int kOverlayOverhang = 3;

}  // namespace

DHorizontalListView::DHorizontalListView(const DRect& area, int controlId, int rowCount, const QVImage* element,
                                         const QVImage* disabled, bool outlined)
    : CellList(area, controlId, rowCount, {.lineSpace = 85, .sideways = true}),
      elementBgImage(element),
      disabledImage(disabled),
      outlinedText(outlined) {}

void DHorizontalListView::addElement() {
    CellList::addElement();
    // Overwrites the number the base has just given, so it must follow the base call.
    rows.back().addedAs = elementsAdded++;
}

void DHorizontalListView::onPaint(DBufferGraphics* g) {
    // With element 1 of four disabled, the order becomes 0, 2, 3, 1. Indexes given to the setters
    // mean the new order from then on, while `addedAs` keeps the old number. An element disabled
    // later stays in its place.
    if (!std::exchange(sorted, true)) std::ranges::stable_partition(rows, &Row::enabled);
    g->setClip(rect.x, rect.y, rect.width, rect.height);
    g->setBgColor_RGB(kBlack);
    for (int element = 0; element < getRowCount(); ++element)
        drawElement(g, rows[element], rect.x - scroll + element * lineSpace);
    g->resetFont();
    g->resetClip();
}

void DHorizontalListView::drawElement(DBufferGraphics* g, const Row& element, int left) const {
    g->drawImage(elementBgImage, left, rect.y);
    int top = rect.y;
    for (size_t row = 0; row < columns.size(); ++row) {
        const Cell& cell = element.cells[row];
        const int height = columns[row].width;
        selectInk(g, row);
        if (cell.item)
            cell.item->onPaint(g, left, top, lineSpace, height);
        else
            drawCell(g, cell, left, top, cell.icon || !cell.text || (outlinedText && row != kDetailRow));
        top += height;
    }
    // Drawn last, to lie over the cells.
    if (!element.enabled) g->drawImage(disabledImage, left - kOverlayOverhang, rect.y);
}

// Rows after the third match no case and keep the ink and font in use.
void DHorizontalListView::selectInk(DBufferGraphics* g, size_t row) const {
    if (row == kHeadingRow) g->setColor_RGB(kWhite).setFont(kHeadingFont);
    if (row == kDetailRow) g->setColor_RGB(kCyan).resetFont();
    if (row == kPriceRow) g->setColor_RGB(outlinedText ? kWhite : kOrange).resetFont();
}

void DHorizontalListView::drawCell(DBufferGraphics* g, const Cell& cell, int left, int top, bool outlined) const {
    // Cells are centred on the background picture, not on the line space: with a width of 80, a
    // text of 30 starts at 25.
    const int width = elementBgImage ? elementBgImage->width : 0;
    if (cell.icon) g->drawImage(cell.icon, left + (width - cell.icon->width) / 2, top + kIconTop);
    const int x = left + (width - g->getStringWidth(cell.shownText())) / 2;
    // An icon 40 high fills 10 to 50 below the top, and its caption starts at 56.
    const int y = top + (cell.icon ? cell.icon->height + kCaptionTop : kTextTop);
    if (outlined)
        g->drawString_frame(cell.shownText(), x, y);
    else
        g->drawString(cell.shownText(), x, y);
}
