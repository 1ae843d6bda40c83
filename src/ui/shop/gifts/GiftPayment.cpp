/*
 * Takes a real-money gift purchase from the buy button to its pay result. The real-name check, the
 * minors' check where it is switched on, and the goods id test can each end a purchase before an
 * order exists. A placed order leaves its number and goods in the object, and a later pay result
 * is matched against them to give the goods back once.
 */
#include "ui/shop/gifts/GiftPayment.h"

#include <algorithm>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "net/AntiAddiction.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/SelectPayController.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

GiftPayment::GiftPayment(Hooks hooks) : hooks_(std::move(hooks)) {}

void GiftPayment::buy(const QvGoodItem& item, int priceFen, const std::function<void()>& closeOffer) {
    playClickSound();
    // Asked before startPay, so the choice to close the offer rests on the state in which the
    // payment began.
    const bool verifying = IdentityVerifyController::paymentNeedsVerification();
    startPay(item, priceFen);
    // The offer closes even when no order came of it, for instance when the goods id was refused.
    if (!verifying && closeOffer) closeOffer();
}

void GiftPayment::startPay(const QvGoodItem& item, int priceFen) {
    if (IdentityVerifyController::stopsPayment()) return;
    if (modConst->Open_addiction_prevention != 0) return getAddictionCanPay(item, priceFen);
    handlePayment(item);
}

void GiftPayment::getAddictionCanPay(const QvGoodItem& item, int priceFen) {
    // The approval may come after the caller's item is gone, so the lambda keeps its own copy.
    anti_addiction::canPay(
        priceFen, hooks_.canPay, [this, item] { handlePayment(item); }, hooks_.showRefusal);
}

void GiftPayment::handlePayment(const QvGoodItem& item) {
    SelectPayController* payment = SelectPayController::getInstance();
    payment->show(false);
    if (!GoldId::kPayable.contains(item.id)) {
        if (hooks_.showOrderError) hooks_.showOrderError(LL("dingdanhaocuowu"));
        return;
    }
    // A negative count goes to the dialog as 0.
    payment->setGoldNumAndGoldId(std::max(item.num, 0), item.id, activityOrder_ ? activityOrder_->goods : "");
    // Either call fills payOrderNo_, which takeResult later compares with the result's tag.
    const bool ordered =
        activityOrder_
            ? payment->startPay3(payOrderNo_, item.id, item.charge_id, false, SelectPayController::kCataloguePrice,
                                 activityOrder_->activityId, activityOrder_->giftId, activityOrder_->giftType)
            : payment->startPay(payOrderNo_, item.id, item.charge_id, false, SelectPayController::kCataloguePrice);
    // Without an order the wait flag is not raised and payGoodItem_ keeps its former value.
    if (!ordered) return;
    if (hooks_.waitFlag) *hooks_.waitFlag = true;
    payGoodItem_ = item;
}

std::optional<QvGoodItem> GiftPayment::takeResult(const ScreenResponse& result) {
    // The service may have given the order a number of its own. An empty number is never ours.
    const bool ours = !result.tag.empty() && !payOrderNo_.empty() &&
                      (result.tag == payOrderNo_ || result.tag == SelectPayController::getInstance()->tradeNo());
    if (!result.isSuccess || !ours || !payGoodItem_) return std::nullopt;
    // The record is found by the order number, so it has to go before the number is cleared.
    if (funConst->OpenTransactionOrder && qvData->accountBuy) qvData->accountBuy->DeleteFailRecord(payOrderNo_);
    // With the number empty, the same result delivered again no longer counts as ours.
    // payGoodItem_ stays set, and the caller gets a copy.
    payOrderNo_.clear();
    return payGoodItem_;
}

void GiftPayment::recordPaidOffer(const QvGoodItem& item, const std::function<void()>& countReceived) {
    StatConfig::getInstance()->onPurchaseBuy(item.id, item.num);
    payResultLog(item.charge_id);
    qvData->accountBuy->AddPayTimes(item.id, true, 0);
    ActivityViewImplement::getUserPayActivityList();
    ActivityViewImplement::getUserDayPayActivityList();
    if (countReceived) countReceived();
    StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
    KQDa::onEvent("Pocket-callback", {{"p0", "Success"}, {"p1", item.charge_id}, {"p2", "1"}});
    GlobalPrompt::showGlobalPrompt(LL("goumaichenggong1"));
}
