#pragma once

#include <functional>
#include <vector>

#include "data/codes/GoldId.h"
#include "ui/common/Popup.h"

struct DiscountShopMall;
struct GoldMall;
struct MallGood;

/// The mall (shang cheng): the yuanbao, coin, exchange and discount shops on one screen, package "fgui/ShangChengUI".
/// The first `getInstance` builds it, opens its first shop and shows it; only its close button closes it.
class ShoppingMall : public Popup {
public:
    /// Shop kinds, the pages of "ctrl_shopType".
    enum ShopKind { kYuanbaoMall = 0, kCoinMall = 1, kExchangeMall = 2, kDiscountMall = 3, kNoShop = 4 };
    /// The currency of the yuanbao shops (gold).
    static constexpr int kGoldCurrency = GoldId::kGold;

    static ShoppingMall* getInstance();
    /// Null while no mall is open.
    static ShoppingMall* current();

    virtual void loadGoldMallGoodsData(bool force) = 0;
    virtual void getGoldNum() = 0;
    virtual void setGoldNum() = 0;
    virtual void loadDiscountMallGoodsData() = 0;
    virtual void show(bool visible) = 0;
    virtual void loadCoppersMallGoodsData() = 0;
    virtual std::vector<DiscountShopMall*> getDiscountMallGoodList() const = 0;
    /// The coin goods for 1, the yuanbao goods shown for any other kind.
    virtual std::vector<MallGood> getMallGoodList(int kind) const = 0;
    virtual void setTalkUI(int side) = 0;
    /// The goods receipt of bought goods; `done` runs once they were granted, while the mall is still open.
    virtual void checkItem(const GoldMall* goods, int getNum, int surplusNum, int itemID,
                           std::function<void()> done) = 0;
    virtual void loadCommonMall() = 0;
    virtual void loadCoppersMall() = 0;
    virtual void loadExchangeMall() = 0;
    virtual void loadDiscountMall() = 0;
    virtual int getCurSelectedShopId() const = 0;
    virtual int getCurShopCostCurrencyId() const = 0;

    /// Runs once, when the mall next closes.
    std::function<void()> onClosed;
};

/// The menu bar's recharge (chong zhi) button opened the mall.
inline bool isFromMenuBarChongZhi = false;
/// The activity screen opened the mall, and is shown again when it closes.
inline bool IsFromActivityScreen = false;
