#pragma once

#include <optional>
#include <vector>

#include "app/DialogScreen.h"
#include "state/HistoryGood.h"

/// The treasure codex: a numbered cell for every treasure of the game, filled for those that the player has found.
class TreasureInfoScreen : public DialogScreen {
public:
    TreasureInfoScreen();

    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    void onMessage(Message* message) override;

    /// Those held now, and those kept from a cleared playthrough.
    int foundCount() const;
    DRect cellRect(int number) const;

private:
    struct Treasure {
        int item;
        std::optional<HistoryGood> found;
    };

    void InitControl();
    void getClearanceGood();
    void paintCell(DBufferGraphics* graphics, int number, const DRect& cell) const;

    ImagePtr m_background, m_cellImage, m_iconFrame, m_closeImage, m_closePressImage;
    std::vector<Treasure> m_treasures;
    int m_pressY = 0, m_scroll = 0;
};
