#pragma once

#include "screens/classic/shop/older/InfoDialog.h"
#include "state/HistoryGood.h"

/// Everything about one item, of which it keeps a copy.
class GoodInfoScreen : public InfoDialog {
public:
    explicit GoodInfoScreen(const HistoryGood* good);

    void onPaint(DBufferGraphics* g) override;

private:
    void paintLevel(DBufferGraphics* g) const;
    void paintKindAndPrice(DBufferGraphics* g) const;
    void paintTroops(DBufferGraphics* g) const;

    HistoryGood piece;
    const GoodAttr& item;
};
