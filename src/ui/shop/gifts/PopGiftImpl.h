#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Node.h"
#include "ui/shop/PopGift.h"
#include "ui/shop/gifts/GiftPayment.h"
#include "ui/shop/gifts/PopGiftData.h"

struct GoldMall;
namespace widgets {
class Widget;
}
namespace ui {
class Component;
class Root;
using Object = widgets::Widget;
}  // namespace ui

using PopGiftPtr = std::shared_ptr<PopGiftData>;

/// The pop-up gift service. Its records are shared: a list, a view or the purchase in flight keeps an offer alive
/// after a new configuration has replaced it.
class PopGiftImpl : public engine::Node, public PopGift {
public:
    PopGiftImpl();
    static PopGiftImpl* instance();
    /// The offers, labels and lists were the ended game's account's: the service, which outlives it, forgets them.
    static void gameEnded();

    bool init() override;

    // PopGift
    void show(bool visible) override;
    void refreshPopGift() override;
    void initPopGiftBox() override;
    void getUserLabelAndGiftConfig(std::function<void()> done) override;
    void onPayResult(const ScreenResponse& result) override;
    void updatePayId(const std::string& payId) override;

    // ---- Service data
    void getUserLabel(const std::function<void()>& done);
    /// Also asks for the discount counts; `done` runs once the last of the joined replies is in.
    void getLimitData(const std::function<void()>& done);
    void getDiscountData(const std::function<void()>& done);

    // ---- Rules
    bool refreshPopGiftBox();
    /// Mode 0 pops what triggers; mode 1 only fills the box lists.
    void updatePopGiftState(int mode);
    /// `want` 1: the player must have the label; 0: must not.
    bool checkUserLabel(const std::string& label, int want);
    void refreshEndTime(float);

    // ---- Checks, logs and the yuanbao purchase
    bool checkPopGiftCanBuy(PopGiftData& gift);
    bool checkPopGiftCanBuyTime(PopGiftData& gift);
    int64_t getPopGiftEndTime(PopGiftData& gift);
    void appendUserLabel(const std::string& label);
    void appendUserLabel(const nlohmann::json& labels);
    void popGiftView();
    void uploadPopLog(const std::vector<PopGiftPtr>& gifts);
    void uploadClickLog(const PopGiftData& gift);
    void updateClickLog(int status, const std::string& payId);
    void buyGoldPopGift(const PopGiftPtr& gift);
    /// Asks the service whether the offer may still be bought before its Buy goes on (`then`). Origin 1 is the gift
    /// box, any other the pop-up panel, which an offer bought already closes; `notChecked` runs where no answer of the
    /// service's came, or a refusal, after the player has heard why.
    void checkUserPopGiftCount(int giftId, int origin, std::function<void()> then, std::function<void()> notChecked);
    /// The offer's purchases as the service counts them now, its orders in flight with them, which its refusal brings:
    /// the box shows what is left of it at once.
    void hearBought(int giftId, int bought);
    /// Leaves the box as it is: `refreshPopGiftBox` rebuilds it from the offers whenever they change.
    void updateGiftBox();

    // ---- The gift box
    void loadBoxResource();
    void renderPopGiftBox();
    void refreshBoxList();
    void loadBoxList(int row, ui::Object* item);
    void loadBoxGiftDetail(const PopGiftPtr& gift);
    void loadBoxGoldGiftDetail(const PopGiftPtr& gift);
    void loadBoxRMBGiftDetail(const PopGiftPtr& gift);
    std::string getRMBGiftImgPath(const PopGiftData& gift) const;
    void closeBoxGiftView(bool byPlayer);

    // ---- The pop-up panel
    void loadPopResource();
    void renderPopGift(const PopGiftPtr& gift);
    void renderPopGiftPrice(const PopGiftPtr& gift);
    void renderPopGiftPriceNum(int price);
    void closePopGiftView();

    // ---- The real-money purchase
    void startPay(const QvGoodItem& item, int price);

    // What the tests and the screens read.
    const std::map<int, PopGiftPtr>& gifts() const { return giftMap; }
    const std::vector<PopGiftPtr>& pops() const { return popList; }
    const std::vector<PopGiftPtr>& moneyBox() const { return rmbBoxList; }
    const std::vector<PopGiftPtr>& yuanbaoBox() const { return goldBoxList; }
    const std::set<std::string>& labels() const { return userLabels; }
    const std::map<int, LimitGiftData>& limits() const { return limitGiftMap; }
    const std::string& currentBuyLog() const { return buyLogId; }
    bool boxOpen() const { return boxShowing; }
    bool panelOpen() const { return popShowing; }
    int shownOffer() const { return popIndex; }
    ui::Component* boxView() const { return boxView_; }
    ui::Component* panelView() const { return panelView_; }
    GiftPayment& payment() { return payment_; }

private:
    friend class PopGiftRules;

    /// The refresh chain: configuration, then the limit and discount data, then `then`.
    void refreshData(std::function<void()> then);
    void joinIfLoaded(const std::function<void()>& done);
    void forgetOffers();
    bool matchesRules(const PopGiftData& gift);
    bool stageGateOpen(const PopGiftData& gift) const;
    void grantYuanbaoGift(const PopGiftData& gift);
    void fillGoodsCells(const PopGiftData& gift);
    void addGoodsCell(const std::string& picture, int count, std::function<void()> onClick);
    void addChargeCells(const QvGoodItem& goods);
    void startCountDown(widgets::Widget* text, PopGiftData& gift);
    void stopCountDown();
    void openContents(const PopGiftPtr& gift, int kind);
    void yuanbaoBuy(const PopGiftPtr& gift, widgets::Widget* button, bool fromBox);
    void moneyBuyFromBox(const PopGiftPtr& gift, widgets::Widget* button);

    std::map<int, PopGiftPtr> giftMap;
    std::set<int> giftGoldIds;
    std::vector<PopGiftPtr> popList, rmbBoxList, goldBoxList, boxShowList;
    std::set<std::string> userLabels;
    int popIndex = 0;
    std::map<int, LimitGiftData> limitGiftMap;
    std::map<int, DiscountShopMall*> discountGoodMap;
    bool labelLoaded = true, limitLoaded = false, discountLoaded = false;
    int boxSelRow = 0, boxSelCol = 0;
    bool boxShowing = false, popShowing = false;
    std::map<widgets::Widget*, int64_t> countdownTexts;
    std::set<int> partyHeroIds, ownedItemIds;

    engine::Ref<ui::Root> boxRoot_, panelRoot_;
    engine::Ref<ui::Component> boxView_, panelView_;
    ui::Object* selectedCell = nullptr;

    GiftPayment payment_;
    PopGiftPtr curGift;
    std::string buyLogId;
};
