#pragma once

#include "graphics/controls/lists/CellList.h"

class NewListView;
using NewColumnItem = CellItemOf<NewListView>;

/// A table skinned with pictures, any of which may be null. With `paging` it can also turn by pages.
class NewListView : public CellList {
public:
    NewListView(const DRect& area, int controlId, int columnCount, const QVImage* box, const QVImage* title,
                const QVImage* row, const QVImage* selectedRow);

    void addElement() override;
    void setColumnItem(int row, int column, std::unique_ptr<NewColumnItem> item);
    /// A second picture, drawn over the text at `x` from the cell's edge.
    void setImage(int row, int column, const QVImage* image, int x);
    /// A title that isn't null gives the list a title row as high as its picture.
    void CollumnInfo(int column, const char* title, int width) override;
    using CellList::CollumnInfo;
    void setsplitLine(const QVImage* image) { splitLine = image; }

    void showPage(int page);
    void showPreviousPage();
    void showNextPage();
    /// These two scroll without changing the current page.
    void showFirstPage();
    void showLastPage();

    bool pointerPressDragged(int x, int y) override;
    void onPaint(DBufferGraphics* g) override;

    bool titleBevels = false;
    bool paging = false;
    bool whiteText = false;
    int currentPage = 0;
    int pageCount = 0;

private:
    void DrawTitle(DBufferGraphics* g) const;
    void DrawItems(DBufferGraphics* g) const;

    int rowsPerPage = 0;
    const QVImage* bgImage;
    const QVImage* titleBG;
    const QVImage* rowBgImage;
    const QVImage* selectedImage;
    const QVImage* splitLine = nullptr;
};
