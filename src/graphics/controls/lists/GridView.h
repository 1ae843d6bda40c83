#pragma once

#include "graphics/controls/lists/CellList.h"
#include "platform/engine/base/Geometry.h"

class GridView;
using GridColumnItem = CellItemOf<GridView>;

/// Cell items on shelves. It selects a cell rather than a row and talks only to the items.
class GridView : public CellList {
public:
    /// A flat index counts this many cells to the row, whatever the grid has.
    static constexpr int kCellsPerRow = 6;

    GridView(const DRect& area, int controlId, int columnCount);

    /// The item stays the screen's.
    void setColumnItem(int row, int column, GridColumnItem* item) { setItem(row, column, item); }
    /// Takes a flat index.
    void setEnable(int index, bool on) override;
    bool isSelectedEnabled() const override;
    /// A flat index; negative when nothing is selected.
    int getSelectedIndex() const override { return selectedIndex * kCellsPerRow + selectedColumn; }
    /// In frame-buffer units; empty when no item has the id.
    engine::Rect getItemRect(int itemId) const;

    bool pointerPressed(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    bool RpointerPressed(int x, int y) override { return choose(x, y, CellItem::kLongPressed); }
    bool pointerClicked(int x, int y) override { return choose(x, y, CellItem::kChosen); }
    void onPaint(DBufferGraphics* g) override;

private:
    bool choose(int x, int y, CellItem::Code code);
    void springBack() override;
    void clearSelection() override { selectedIndex = selectedColumn = kNone; }
    int topOf(int row) const;

    int selectedColumn = kNone;
};
