#pragma once

#include "graphics/QVImage.h"
#include "graphics/controls/lists/CellList.h"

class ListView;
using ColumnItem = CellItemOf<ListView>;

/// A framed table with column headings, on a tiled ground.
class ListView : public CellList {
public:
    ListView(const DRect& area, int controlId, int columnCount);

    /// The item stays the screen's.
    void setColumnItem(int row, int column, ColumnItem* item) { setItem(row, column, item); }
    /// A title that isn't null gives the list its title row.
    void CollumnInfo(int column, const char* title, int width) override;
    using CellList::CollumnInfo;
    void settitleBG(const QVImage* image, int height);
    void setsplitLine(const QVImage* image) { splitLine = image; }
    /// Off, all text is white and the selection doesn't show.
    void setPaintItemBg(bool on) { paintItemBg = on; }

    void onPaint(DBufferGraphics* g) override;

    bool noFrame = false;
    bool whiteText = false;
    /// Tiled in place of the usual ground.
    const QVImage* bgImage = nullptr;

private:
    void drawBackground(DBufferGraphics* g) const;
    void DrawFrame(DBufferGraphics* g) const;
    void DrawTitle(DBufferGraphics* g) const;
    void DrawItems(DBufferGraphics* g) const;
    void drawSelection(DBufferGraphics* g, int top) const;
    void drawSeparators(DBufferGraphics* g) const;
    int textColorOf(int row) const;

    ImagePtr defaultBgImage = CreateGlobalImage("64");
    const QVImage* titleBG = nullptr;
    const QVImage* splitLine = nullptr;
    bool paintItemBg = true;
};
