#pragma once

#include <string>

#include "pay/QvGoodCharge.h"
#include "pay/QvPayInfo.h"
#include "pay/TeamBuyPayInfo.h"

/// The payment catalogue.
class QvGamePay {
public:
    /// Reads the catalogue that came with the game.
    void loadDefault();

    const QvGoodCharge* getGoodCharge() const { return &goods_; }
    /// The limited offers.
    const QvGoodCharge* getGoodChargeLimit() const { return &limitedGoods_; }
    /// What is bought outright, such as further stages.
    const QvGoodCharge* getBuyCharge() const { return &unlocks_; }
    const QvPayInfo* getPayInfo() const { return &payInfo_; }
    /// What the goods of a gold id are called where the catalogue sells them: a limited offer by its own name, other
    /// goods by their item and count ("Elixir x5"). Empty for goods that name no item, which their seller names.
    std::string goodsName(int goldId) const;
    /// The group-buy package.
    const TeamBuyPayInfo* getTeamBuyPayInfo() const { return &teamBuy_; }

    /// Takes the app store's price list.
    void loadItunesPrice(const std::string& priceList);
    bool isItunesPriceLoadSuccess() const { return storePricesLoaded_; }

private:
    QvGoodCharge goods_, limitedGoods_, unlocks_;
    QvPayInfo payInfo_;
    TeamBuyPayInfo teamBuy_;
    bool storePricesLoaded_ = false;
};
