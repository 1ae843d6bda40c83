#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/controls/QVControl.h"
#include "graphics/controls/lists/CellItem.h"

class QVImage;

/// What the four list controls share: rows of cells that scroll by dragging, spring back on release and report to
/// their screen. A row or column that doesn't exist is passed over. Pictures stay their caller's.
class CellList : public QVControl {
public:
    /// Added to the id in the messages to the screen. A tap on a plain cell sends the first and the last.
    enum MessageOffset { kPressed = 0, kLongPressed = 3, kClicked = 4 };
    static constexpr int kNone = -1;

    virtual void addElement();
    /// Keeps the scroll position.
    virtual void removeAll();
    int getRowCount() const { return static_cast<int>(rows.size()); }

    /// A null text shows as "---".
    void setString(int row, int column, const char* text);
    void setString(int row, int column, const std::string& text) { setString(row, column, text.c_str()); }
    std::string getString(int row, int column) const;
    void setIcon(int row, int column, const QVImage* icon);
    const QVImage* getIcon(int row, int column) const;
    void clearColumnItem(int row, int column) { setItem(row, column, nullptr); }
    virtual void setEnable(int row, bool on);

    virtual void CollumnInfo(int column, const char* title, int width);
    void CollumnInfo(int column, const std::string& title, int width) { CollumnInfo(column, title.c_str(), width); }
    void setLineSpace(int space);
    void setRect(int x, int y, int width, int height) { rect = {x, y, width, height}; }

    virtual int getSelectedIndex() const { return selectedIndex; }
    /// Sends nothing.
    void setSelectedIndex(int row);
    virtual bool isSelectedEnabled() const;
    /// The row under a point, or kNone.
    int getSelectedItem(int px, int py) const;
    int getSelectedColumn(int px, int py) const;

    int getScrollOffset() const { return scroll; }
    /// Brings the scroll position back into range after the rows have changed.
    void updatePosition();

    bool pointerPressed(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    bool pointerClicked(int x, int y) override;

protected:
    struct Cell {
        CellItem* item = nullptr;
        std::unique_ptr<CellItem> ownedItem;
        const QVImage* icon = nullptr;
        std::optional<std::string> text = std::string();
        const QVImage* image = nullptr;
        int imageX = 0;

        std::string_view shownText() const { return text ? std::string_view(*text) : "---"; }
    };
    struct Row {
        std::vector<Cell> cells;
        bool enabled = true;
        int addedAs = 0;
    };
    struct Column {
        std::string title;
        int width = 0;
    };
    /// Where a cell's text starts: from the cell's edge, or after the width of its icon.
    struct TextIndent {
        int plain;
        int afterIcon;
    };
    /// What tells the lists' scrolling and hit testing apart.
    struct Manner {
        int lineSpace;
        bool sideways = false;  ///< The rows stand side by side.
        bool springsBackAtScreenEdge = false;
        int columnGap = 0;
    };

    static constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF, kDisabledGrey = 0xA6A6A6;
    static constexpr int kOuterShadow = 0x84868C, kInnerShadow = 0xA5A6AD;

    CellList(const DRect& area, int controlId, int columnCount, Manner listManner);

    Cell* cellAt(int row, int column);
    const Cell* cellAt(int row, int column) const { return const_cast<CellList*>(this)->cellAt(row, column); }
    void setItem(int row, int column, CellItem* item);
    /// Selects the row under the point and gives its cell there; null when there is none.
    const Cell* selectCellAt(int x, int y);

    /// The length of the rows' area, along the scrolling.
    int viewLength() const { return manner.sideways ? rect.width : rect.height - titleHeight; }
    int endPosition() const { return getRowCount() * lineSpace - viewLength(); }
    virtual void springBack();
    virtual void clearSelection() { selectedIndex = kNone; }

    void clipToRows(DBufferGraphics* g) const;
    void drawTitleText(DBufferGraphics* g, const Column& column, int left, int height, bool white) const;
    /// The dark inner and outer line at the right of a title cell.
    void drawRightBevel(DBufferGraphics* g, int right, int height) const;
    void drawCells(DBufferGraphics* g, const Row& row, int top, TextIndent indent) const;
    bool isInView(int rowStart) const;

    const Manner manner;
    std::vector<Row> rows;
    std::vector<Column> columns;
    int selectedIndex = kNone;
    int lineSpace;
    int titleHeight = 0;
    std::optional<int> dragPosition;
    int scroll = 0;
};
