#pragma once

#include "screens/classic/shop/older/TradeDialog.h"

/// The hand-drawn dialog that buys goods back. Its equipment rows are the store room's pieces, row for row.
class SellScreen : public TradeDialog {
public:
    SellScreen();

private:
    void GenerateArmorList() override;
    void GenerateSupplyList() override;
    bool isArmorEnabled(int row) const override;
    bool isSupplyEnabled(const GoodAttr& item) const override;
    void showArmorInfo(int row) override;
    void onArmorChosen(int row) override;
    void onSupplyChosen(const GoodAttr& item) override;

    void CLICK_THE_COMFORM_BUTTON(const HistoryGood* piece);
};
