#pragma once

#include <string>

#include "graphics/controls/lists/NewListView.h"
#include "screens/classic/store/StoreRules.h"

class StoreInfoScreen;

/// The button in the last column of the store's shop lists.
class XianRenListColumnItem : public NewColumnItem {
public:
    XianRenListColumnItem(StoreInfoScreen* owner, std::string text, const QVImage* image, store::OfferState state)
        : caption(std::move(text)), kind(state), screen(owner), normalImage(image) {}

    void setStr(std::string text) { caption = std::move(text); }
    void onPaint(DBufferGraphics* g, int x, int y, int width, int height) override;
    /// May rebuild the list, and so destroy this cell.
    void onMessage(int code, int row, int column, NewListView* list) override;

    std::string caption;
    store::OfferState kind;

private:
    StoreInfoScreen* screen;
    const QVImage* normalImage;
};
