#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/HistoryGood.h"
#include "ui/common/CollectResult.h"

#include "ui/common/ScreenTools.h"
#include "ui/shop/mall_view/ShoppingMallView.h"

namespace ui {
class Component;
}
struct GoldMall;
struct GoodAttr;

/// One card of the secret shop: an exchange gift, or goods sold for money. Cards name their gift or goods by id, so a
/// download that replaces the ledger's gifts or the catalogue while a dialog is open leaves nothing dangling.
struct SecretMallGood {
    enum Kind { kCharge = 0, kGift = 1 };
    int kind = kCharge;
    int giftId = 0;
    std::string giftName;
    int chargeId = 0;  ///< The catalogue's id of the goods.
    HistoryGood good;
    int price = -1;  ///< In fen.
    int receiveNum = -1;
    int state = 0;  ///< A `store::OfferState`.
};

/// One goods of the yuanbao page.
struct GoldMallGood {
    const GoodAttr* attr = nullptr;
    HistoryGood good;
    const GoldMall* mall = nullptr;
    int receiveNum = 0;  ///< Bought and not collected yet.
};

/// The payment that the mall view handed to the payment dialog. It lives beside the view, not in it: a result that
/// arrives after the view was closed still grants what was paid for.
struct MallViewOrder {
    std::string orderNo;                   ///< Written by the payment dialog; emptied by a success.
    std::optional<QvGoodItem> payingItem;  ///< A copy: the catalogue is reloaded on every visit.
};

class ShoppingMallViewImp final : public ShoppingMallView {
public:
    bool init() override;

    void show(bool open) override;
    void addToParent() override;
    void onPayResult(const ScreenResponse& result) override;
    void startPay(const QvGoodItem& item, int priceFen) override;
    /// Rewarded adverts give nothing in the mall view.
    void onIncentiveADEvent(int /*event*/) override {}

    /// The close button's road: takes the view away for good.
    void remove();
    void showWaiting(bool shown);
    void refreshGoldNum();

    // The payment road.
    void getAddictionCanPay(const QvGoodItem& item, int priceFen);
    void handlePayment(const QvGoodItem& item, int priceFen);
    /// Grants one receipt of goods, with the mall view's bought rounds.
    static void generateGoodsEffect(int itemIndex, int count, int level);
    /// Adds the gold that a bought bundle holds.
    static void generateLocksEffect(int itemIndex);

    static MallViewOrder& order();

    // The yuanbao page.
    void refreshGoldMallList(int category, bool force);
    void loadComboBox(int category);
    void loadGoldMallGoodsList(int index, ui::Component* card);
    const std::vector<GoldMallGood>& shownGoods() const { return shownGoldMallGoods; }
    int category() const { return goldMallType; }

    // The buy panel.
    void onGoldMallBuyClick(const GoldMallGood& goods);
    void setEncryptMaxNum(int most);
    int getEncryptMaxNum() const;
    void setBuyNum(int count);
    int getBuyNum() const;
    void setKeyboard();
    void buyShopItem(const GoldMall& goods, int itemId, int itemNum);
    // The secret shop.
    void downloadExchangeGift();
    void refreshSecretShopList();
    void loadSecretMallGoodsList(int index, ui::Component* card);
    const std::vector<SecretMallGood>& secretGoods() const { return secretMallGoods; }

    /// Collects what was bought and not received, through the goods receipt.
    void checkItem(const GoldMall& goods, int received, int toReceive);
    // Collect-all.
    void onCollectAllClick();
    void onCollectAllConfirm();
    void onCollectAllReply(bool accepted, const std::vector<CollectResult>& collected);
    void showGetList(const std::vector<CollectResult>& collected);
    void loadCollectResultGoodsList(int index, ui::Component* row);
    const std::vector<CollectResult>& collectedGoods() const { return collectResults; }
    /// A count of the got-goods list, cut short from ten thousand on.
    static std::string collectedCountText(int count);

    /// Whether the secret shop's page shows.
    bool onSecretShop() const;

private:
    void loadResource();
    void loadShopTypeList();
    void setCollectAllBtn();
    void onCollectResultCellClick(int itemId);
    void selectShopType(ui::Component* tab, int page);
    /// "view_shop", the screen within the backdrop.
    ui::Component* shop() const;

    void narrowGoods();
    void setUpFilter(int box);
    void closeFilters();
    void pickFilter(int box, int value, const std::string& caption);
    void showHowToObtain(const GoldMall& goods);
    void onSecretGiftClaimClick(int giftId, ui::Component* claim);
    void onSecretGoodsCollectClick(int chargeId);
    void onSecretGoodsBuyClick(int chargeId, int price);

    FguiClaim fguiClaim_;

    std::vector<GoldMallGood> goldMallGoods, shownGoldMallGoods;
    std::vector<SecretMallGood> secretMallGoods;
    std::vector<CollectResult> collectResults;
    int goldMallType = -1;
    bool resetFilters = true;
    int filterValue1 = 0, filterValue2 = 0;

    // The count on the buy panel is kept masked, as the game keeps its other sums of money.
    const GoldMall* curGoldMall = nullptr;
    int encryptFactor = 1;
    int encryptBuyNum = 0, encryptMaxNum = 0;
};
