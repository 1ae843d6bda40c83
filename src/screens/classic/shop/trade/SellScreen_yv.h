#pragma once

#include <optional>

#include "screens/classic/shop/ShopRules.h"
#include "screens/classic/shop/trade/TradeScreen_yv.h"

/// Buys back the store room's goods, one piece at a time. What cannot be sold is not listed.
class SellScreen_yv : public TradeScreen_yv {
public:
    SellScreen_yv() : TradeScreen_yv("ty_MaiChu.csb", "ListView_zb") {}

private:
    void initcsbFiles() override;
    void GenerateArmorList() override;
    void GenerateSupplyList() override;
    void setOrder(std::optional<shop::Order> chosen);
    void addPieceRow(const widgets::Widget& model, HistoryGood* piece);
    void CLICK_THE_COMFORM_BUTTON(const HistoryGood* piece);
    void onSupplyItemTouch(const GoodAttr& item);

    /// Without one, the order is the store room's.
    std::optional<shop::Order> order;
};
