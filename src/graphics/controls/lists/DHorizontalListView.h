#pragma once

#include "graphics/controls/lists/CellList.h"

class DHorizontalListView;
using RowItem = CellItemOf<DHorizontalListView>;

/// A list on its side: its elements stand next to each other, each a column of rows. At the first painting the
/// disabled elements move behind the others.
class DHorizontalListView : public CellList {
public:
    DHorizontalListView(const DRect& area, int controlId, int rowCount, const QVImage* element, const QVImage* disabled,
                        bool outlined);

    /// The item stays the screen's.
    void setRowItem(int element, int row, RowItem* item) { setItem(element, row, item); }
    void clearRowItem(int element, int row) { setItem(element, row, nullptr); }
    void setRowInfo(int row, const char* title, int height) { CollumnInfo(row, title, height); }
    void setColumnSpace(int space) { setLineSpace(space); }
    int getSelectedRow(int px, int py) const { return getSelectedColumn(px, py); }

    void addElement() override;
    /// Counts in the order of adding, emptied lists included; 0 when nothing is selected.
    int getSelectedIndex() const override { return selectedIndex == kNone ? 0 : rows[selectedIndex].addedAs; }

    void onPaint(DBufferGraphics* g) override;

private:
    void drawElement(DBufferGraphics* g, const Row& element, int left) const;
    void selectInk(DBufferGraphics* g, size_t row) const;
    void drawCell(DBufferGraphics* g, const Cell& cell, int left, int top, bool outlined) const;

    const QVImage* elementBgImage;
    const QVImage* disabledImage;
    bool outlinedText;
    bool sorted = false;
    int elementsAdded = 0;
};
