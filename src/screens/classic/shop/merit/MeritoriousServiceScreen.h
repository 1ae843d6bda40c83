/*
 * Declares the merit exchange dialog, whose cells, scroll offset and notice flag are shared by
 * painting and pointer handling. The balance itself lives in the history, not here.
 */
#pragma once

#include <map>

#include "core/Lifetime.h"
#include "screens/classic/shop/PictureDialog.h"
#include "screens/classic/shop/merit/ExchangeGoods.h"

/// Trades merit for the goods and generals of one exchange scheme.
class MeritoriousServiceScreen : public PictureDialog {
public:
    // A message type is the control's id plus the event, so the ids stand 10 apart to keep their
    // events distinct.
    enum Control { kClose = 0, kConfirm = 10, kCancel = 20 };
    // A message of this type exchanges at once, without the question.
    static constexpr int kExchangeNow = 40;

    explicit MeritoriousServiceScreen(int scheme);

    void onPaint(DBufferGraphics* g) override;
    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    void onMessage(Message* message) override;

private:
    void buildGrid(int scheme);
    // In screen coordinates; it serves as clip area, as hit area and as origin of the cells.
    DRect listArea() const { return {rect.x + 50, rect.y + 113, 541, 215}; }
    void scrollTo(int offset);
    ExchangeGoods* cellAt(int x, int y);
    int64_t selectedSum() const;
    void clearSelection();
    void confirmExchange();

    // The cells keep plain pointers to the two frames, so these must stay loaded as long as the
    // cells exist.
    ImagePtr frameImage, selectedFrameImage, confirmImage, confirmPressImage, cancelImage, cancelPressImage;
    ImagePtr closeImage = CreateGlobalImageFile("ui/close.png");
    /// By place in the grid, row after row.
    std::map<int, ExchangeGoods> cells;
    int scrollOffset = 0;
    int lastPointerY = 0;
    // Set when the last pressed cell cost more than the selection left over.
    bool insufficient = false;
    Lifetime lifetime;
};
