#pragma once

#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "platform/engine/base/Ref.h"
#include "state/HistoryGood.h"
#include "ui/common/CollectResult.h"
#include "ui/common/PanelBack.h"

#include "ui/common/ScreenTools.h"
#include "ui/shop/GoodsCollect.h"
#include "ui/shop/mall_view/ShoppingMallView.h"

namespace ui {
class Component;
}
namespace widgets {
class Widget;
}
struct FormReply;
struct GoldMall;
struct GoodsReceipt;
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
    /// Reports "item_changed" for units of item row `item` whose receive counter `counterId` went from `before` to what
    /// it is now; "gold_id" is `goldIdShown`, left out when negative.
    static void reportReceipt(int item, int goldIdShown, int count, int before, int counterId, const char* reason);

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
    void onCollectAllReply(bool accepted);
    /// Shows what Collect All brought in the view's list, while the view lives.
    goods_collect::Shown collectedList();
    void showGetList(const std::vector<CollectResult>& collected);
    void loadCollectResultGoodsList(int index, ui::Component* row);
    const std::vector<CollectResult>& collectedGoods() const { return collectResults; }
    /// A count of the got-goods list, cut short from ten thousand on.
    static std::string collectedCountText(int count);

    /// Whether the secret shop's page shows.
    bool onSecretShop() const;

    // The credits exchange: a tab for each credits activity.
    static int numOfCreditsItem(int id);
    /// True when the entry's purchase conditions hold; otherwise `message` says why.
    static bool isCreditsPreConditionOk(Json::Value entry, std::string& message);
    /// Draws the exchange tab of the activity at `index` of the credits activities; nothing for an index the list
    /// no longer holds.
    void refreshConditionList(int index);
    void showCreditsExchangeNode(Json::Value entry, int acID, int index);
    void sendCreditsExchangeRequest(const Json::Value& entry, int times, int acID, int index);
    /// What an exchange's reply gives, and what the view shows of it; `view` is null once the view has gone.
    static void onCreditsExchangeReply(const FormReply& reply, const Json::Value& entry, int times,
                                       ShoppingMallViewImp* view, int acID, int index);
    /// The picture of a goods of the exchanges by its id's range; empty where no table names one.
    static std::string rewardImagePath(int id);
    void showRewardDetail(int id);
    /// A count of the exchanges, cut short from a hundred thousand on.
    static std::string showItemNum(int count);
    /// A page of the given size whose cells stand side by side.
    static widgets::Widget* generateLayout(int width, int height);
    /// The goods receipt that `checkItem` sends, for a reply that comes when the view has gone.
    static GoodsReceipt receiptOf(const GoldMall& goods, int received, int toReceive);

    /// The exchange popup, on the main scene while the view lives.
    engine::Ref<widgets::Widget> creditsExchangeNode;
    /// Exchanges left of the entry in the popup, and the count chosen there.
    int exchangeTimesLeft = 0, exchangeTimes = 1;
    /// Set by a touch on a goods detail's panel, which then stays open; one for every detail popup.
    static inline bool detailTouched = false;

private:
    void loadResource();
    void loadShopTypeList();
    void setCollectAllBtn();
    void onCollectResultCellClick(int itemId);
    /// `activity` is the credits activity of an exchange tab, by its index in the list.
    void selectShopType(ui::Component* tab, int page, int activity);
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
    void onCheckConditionsClick(const Json::Value& entries, int k);
    void onExchangeClick(const Json::Value& entries, int k, bool enough, int exchangeTime, int userExTimes, int acID,
                         int index);

    FguiClaim fguiClaim_;

    std::vector<GoldMallGood> goldMallGoods, shownGoldMallGoods;
    std::vector<SecretMallGood> secretMallGoods;
    std::vector<CollectResult> collectResults;
    int goldMallType = -1;
    bool resetFilters = true;
    int filterValue1 = 0, filterValue2 = 0;
    /// Back closes an open drop-down of the filters, as a tap on the mask beside it does.
    PanelBack filterBack;

    // The count on the buy panel is kept masked, as the game keeps its other sums of money.
    const GoldMall* curGoldMall = nullptr;
    int encryptFactor = 1;
    int encryptBuyNum = 0, encryptMaxNum = 0;

    std::optional<HistoryGood> detailGood;  ///< The goods of the item detail that an exchange's goods opened.
};
