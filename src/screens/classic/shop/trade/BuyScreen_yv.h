#pragma once

#include "screens/classic/shop/trade/TradeScreen_yv.h"

/// Sells the stage's goods to the player. Equipment goes to the store room.
class BuyScreen_yv : public TradeScreen_yv {
public:
    BuyScreen_yv() : TradeScreen_yv("ty_MaiJin.csb", "ListView_dj") {}

private:
    void GenerateArmorList() override;
    void GenerateSupplyList() override;
    void offerEquipment(const GoodAttr& item);
    void offerSupply(const GoodAttr& item);
};
