#pragma once

#include <string>
#include <vector>

#include "core/Lifetime.h"
#include "pay/QvGoodCharge.h"
#include "screens/classic/shop/PictureDialog.h"

class DImageButton;

/// The popup of a special offer in a battle. It grants its goods once.
class EggsScreen : public PictureDialog {
public:
    static constexpr int kBuy = 0, kClose = 10, kItem = 20, kGrantTold = 30;
    static constexpr int kGoldCurrency = 1;

    /// `price` is in hundredths, and 0 for a gift.
    EggsScreen(const std::string& offerTitle, int goodsId, int price, int currency, int stage);

    void onPaint(DBufferGraphics* g) override;
    void onMessage(Message* message) override;
    bool onKeyPressed(int key) override;
    bool onResponse(ScreenResponse* response) override;

private:
    void InitButtonGroup();
    void purchase();
    void payWithGold();
    void getGood();
    void GenerateGoodsEffect(int itemId);

    std::vector<std::string> titleLines;
    int offerPrice, offerCurrency, stageKey;
    /// Null when the catalogue or the item table lacks it; nothing can be bought then.
    const QvGoodItem* goodsItem = nullptr;
    std::string itemName;
    int listPrice = 20;
    std::string tradeNumber;
    bool granted = false;

    ImagePtr redLineImage, currencyImage, buyImage, buyPressImage, closeImage, itemBackground;
    DImageButton* buyButton = nullptr;
    QVControl* grantLabel = nullptr;
    Lifetime lifetime;
};
