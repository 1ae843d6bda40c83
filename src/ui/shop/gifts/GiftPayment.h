#pragma once

#include <functional>
#include <optional>
#include <string>

#include "net/AntiAddiction.h"
#include "pay/QvGoodCharge.h"

class ScreenResponse;

/// The real-money road of a gift offer: the real-name check, the minors' payment check, the order through the payment
/// dialog, and the pay result. Each selling screen keeps one, with its own hooks; the pending order lives in it, so a
/// screen that keeps its road outside its own instance still settles a result that arrives after it closed. Keep it
/// for the whole run: the minors' check answers to it.
class GiftPayment {
public:
    struct Hooks {
        /// Raised when the order is placed; `StatConfig` lowers it as it hands the result on.
        bool* waitFlag = nullptr;
        /// Shows the minors' check's refusal, and the order error "dingdanhaocuowu".
        std::function<void(const std::string& text)> showRefusal;
        std::function<void(const std::string& text)> showOrderError;
        /// How the minors' check is asked and read.
        anti_addiction::Manner canPay = anti_addiction::kGiftOffers;
    };

    /// What an order of an activity tells the service besides its goods: which activity and which of its goods, and
    /// what the activity calls them.
    struct ActivityOrder {
        int activityId = 0, giftId = 0, giftType = 0;
        std::string goods;
    };

    explicit GiftPayment(Hooks hooks);

    /// The next orders are placed as the activity's, through the order dialog.
    void setActivityOrder(std::optional<ActivityOrder> order) { activityOrder_ = order; }

    /// The buy button: the click sound, then `startPay`, then `closeOffer` at once (before any reply), unless the
    /// real-name dialog had to open, which leaves the offer showing.
    void buy(const QvGoodItem& item, int priceFen, const std::function<void()>& closeOffer);
    /// Real-name verification when required, else the minors' check or the order itself.
    void startPay(const QvGoodItem& item, int priceFen);
    /// The minors' check with the price in fen; its approval places the order.
    void getAddictionCanPay(const QvGoodItem& item, int priceFen);
    /// Places the order: goods ids from 0 to 100000 only.
    void handlePayment(const QvGoodItem& item);

    /// The goods of a successful result for our order, once: it forgets the order's trade number and, with
    /// "OpenTransactionOrder", the failed-payment record. A failed or foreign result gives none and changes nothing.
    std::optional<QvGoodItem> takeResult(const ScreenResponse& result);

    /// What a paid gift offer records without granting goods: the ledger's purchase, the pay activities, the pay
    /// records, "Pocket-callback" and the "goumaichenggong1" toast. `countReceived` counts the unit received in
    /// between, by the screen's own rule.
    static void recordPaidOffer(const QvGoodItem& item, const std::function<void()>& countReceived);

    const std::string& payOrderNo() const { return payOrderNo_; }
    const std::optional<QvGoodItem>& payGoodItem() const { return payGoodItem_; }

private:
    Hooks hooks_;
    std::string payOrderNo_;
    std::optional<QvGoodItem> payGoodItem_;
    std::optional<ActivityOrder> activityOrder_;
};
