#pragma once

#include <string>

#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"

/// Takes a purchase from its order dialog to a payment channel. The result arrives at `StatConfig::onPayResult`.
class SelectPayController {
public:
    static constexpr int kCataloguePrice = -1;

    static SelectPayController* getInstance();

    /// Also forgets the activity or gift of the last order.
    void show(bool visible);
    void setWXPayVisible(bool visible);
    /// `goods` names what the screen sells under that gold id, where the catalogue's name of it is not what the player
    /// chose (a card, a fund, a market's chest); empty, the catalogue names it.
    void setGoldNumAndGoldId(int count, int goldId, const std::string& goods = {});

    // Each writes a new trade number into `orderNo`, and gives false, ordering nothing, for a charge that the
    // catalogue lacks or while another purchase is under way (`StatConfig::isOrdering`).
    // `price` is in fen.

    /// Orders at once, through the channel's SDK.
    bool startPay(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price);
    /// The same for a gift of an activity.
    bool startPay2(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price, int activityId,
                   int giftId);
    /// The same, with the order dialog showing.
    bool startPay3(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price, int activityId,
                   int giftId, int giftType);
    /// For the direct shop: orders only when the player picks a method.
    bool startPay4(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price, int activityId,
                   const std::string& objectId);

    /// The number that the result will bear: the server's pay id once the order has been answered.
    const std::string& tradeNo() const { return order_.payId; }

    void onButtonZhifubaoClick();
    void onButtonWeixinClick();
    void onButtonTongbaobiClick();

private:
    friend SelectPayController& engine::immortal<SelectPayController>();
    SelectPayController();

    bool prepare(std::string& orderNo, int goldId, const std::string& chargeId, int price,
                 StatConfig::Properties extraFields);
    void payWith(StatConfig::PayType method, const std::string& payType, int discount);
    void requestOrder(StatConfig::Order order, const std::string& payType);
    void onTransactionOrderResponse(StatConfig::Order order, ScreenResponse& response);
    void setDialogVisible(bool visible);
    int discountOf(int channelId, int fallback) const;

    StatConfig::Order order_;
    bool visible_ = false;
};
