/*
 * Declares the equipment and supply shop as a set of overrides that TradeDialog calls, adding only
 * the preview of bonus changes.
 */
#pragma once

#include "screens/classic/shop/older/TradeDialog.h"

/// The hand-drawn shop. Equipment that is bought here is worn at once.
class BuyScreen : public TradeDialog {
public:
    BuyScreen();

private:
    void GenerateArmorList() override;
    void GenerateSupplyList() override;
    bool isArmorEnabled(int row) const override;
    bool isSupplyEnabled(const GoodAttr& item) const override;
    void showArmorInfo(int row) override;
    void onArmorChosen(int row) override;
    void onSupplyChosen(const GoodAttr& item) override;
    void onArmorRefused(int row) override;
    void onSupplyRefused(const GoodAttr& item) override;

    void showDifferences();
    // A sign of 1 adds the piece's bonuses to the differences, and -1 takes them off.
    void updateAddEffect(const HistoryGood& piece, int sign);

    // The item id of each equipment row, in row order.
    std::vector<int> armorIds;
};
