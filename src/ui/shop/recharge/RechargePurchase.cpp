// The road of a purchase in the recharge shop: the real-name and anti-addiction checks, the hand-over to the payment
// controller, and the goods granted when the result comes back.

#include <utility>

#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "net/AntiAddiction.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/SelectPayController.h"
#include "platform/engine/base/Immortal.h"
#include "screens/classic/store/StoreRules.h"
#include "state/HistoryGood.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/RechargeView.h"

namespace {

/// The goods of the catalogue, or else of the limited offers.
const QvGoodItem* findGoods(int goldId) {
    if (const QvGoodItem* goods = qvData->gamePay->getGoodCharge()->getGoodItemById(goldId)) return goods;
    return qvData->gamePay->getGoodChargeLimit()->getGoodItemById(goldId);
}
constexpr float kReloadDelay = .01f;

/// The purchase in flight. It outlives the screen: a result that arrives after the shop has closed still grants.
struct PendingOrder {
    std::string orderNo;
    int goldId = -1;
    RechargeView::Sold sold;
};

PendingOrder& pending() {
    return engine::immortal<PendingOrder>();
}

/// As the shop sold it: by the name that it was sold under, else as the catalogue names the goods.
std::string boughtName(const QvGoodItem& goods, const std::string& sold) {
    if (!sold.empty()) return sold;
    const std::string name = qvData->gamePay->goodsName(goods.id);
    return name.empty() ? HistoryGood(goods.goodIndex).GetGoodsName(goods.num) : name;
}

void tell(const std::string& text, ComformScreenController::ComformType buttons) {
    auto* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(text, {}, buttons);
    dialog->show(true);
}

}  // namespace

void RechargeView::startPay(const QvGoodItem& goods, int price, int activityId, const std::string& objectId,
                            const Sold& sold) {
    if (IdentityVerifyController::stopsPayment()) return;
    if (modConst->Open_addiction_prevention == 0) return handlePayment(goods, activityId, objectId, sold);
    const int goldId = goods.id;
    anti_addiction::canPay(
        price, anti_addiction::kRechargeShop,
        [goldId, activityId, objectId, sold] {
            // The shop may have closed meanwhile; the goods are looked up again.
            const QvGoodItem* found = findGoods(goldId);
            if (found && current()) current()->handlePayment(*found, activityId, objectId, sold);
        },
        [](const std::string& reason) { tell(reason, ComformScreenController::TWO_BUTTONS); });
}

void RechargeView::handlePayment(const QvGoodItem& goods, int activityId, const std::string& objectId,
                                 const Sold& sold) {
    SelectPayController* payment = SelectPayController::getInstance();
    payment->show(false);
    if (!GoldId::kPayable.contains(goods.id)) return tell(LL("dingdanhaocuowu"), ComformScreenController::ONE_BUTTON);
    payment->setGoldNumAndGoldId(std::max(goods.num, 0), goods.id, sold.name);
    std::string orderNo;
    const bool directShop = activityId != 0 && !objectId.empty();
    const bool started =
        directShop ? payment->startPay4(orderNo, goods.id, goods.charge_id, false, SelectPayController::kCataloguePrice,
                                        activityId, objectId)
                   : payment->startPay(orderNo, goods.id, goods.charge_id, false, SelectPayController::kCataloguePrice);
    if (!started) return;
    pending() = {orderNo, goods.id, sold};
    rechargeNeedCallBack = true;
}

void RechargeView::listenForPayResults() {
    if (!payResultHooks().recharge) payResultHooks().recharge = &RechargeView::onPayResult;
    if (!payResultHooks().rechargeLimit) payResultHooks().rechargeLimit = &RechargeView::onLimitHeard;
}

void RechargeView::onPayResult(const ScreenResponse& result) {
    PendingOrder& order = pending();
    // The service may have given the order a number of its own.
    const bool isOurs = !result.tag.empty() &&
                        (result.tag == order.orderNo || result.tag == SelectPayController::getInstance()->tradeNo());
    const QvGoodItem* goods = order.goldId < 0 ? nullptr : findGoods(order.goldId);
    if (!result.isSuccess && isOurs) {
        // A refused order leaves the cards as the service counts them, which another device may have filled.
        if (RechargeView* shop = current(); shop && shop->isVisible() && shop->shopType() == kYueKa)
            shop->getYueKaData();
    }
    if (!result.isSuccess || !isOurs || !goods) return;
    if (funConst->OpenTransactionOrder) qvData->accountBuy->DeleteFailRecord(result.tag);
    const Sold sold = std::exchange(order, {}).sold;

    KQDa::GenerateGoodsEffect(goods->goodIndex, goods->num, 0);
    KQDa::GenerateLocksEffect(goods->goodIndex);
    StatConfig::getInstance()->onPurchaseBuy(goods->id, goods->num);
    qvData->getExtraPayGiftItems(goods->id, false);
    // Counted at once, so that the list shows it bought; the service's record, fetched again below, replaces the
    // local one whole, so the purchase is not counted twice.
    if (qvData->dicItem[goods->goodIndex].ueid == store::kRookiePackKind)
        store::recordRookiePack(*goods);
    else
        qvData->accountBuy->AddPayTimes(goods->id, true, 0);
    ActivityViewImplement::getUserPayActivityList();
    ActivityViewImplement::getUserDayPayActivityList();
    const int before = KQDa::getGoodReceiveBeforeNum(goods->id);
    KQDa::SaveGoodsReceiveNum(goods->id, 1);
    KQDa::reportGoodsReceived(goods->goodIndex, goods->id, goods->num, before, "商城购买成功", true);
    // A month card is no goods of the bag: the player hears what it gives.
    GlobalPrompt::showGlobalPrompt(
        checkedFormat(LL(sold.monthCard ? "recharge_bought_card" : "recharge_bought"), boughtName(*goods, sold.name)));

    RechargeView* shop = current();
    if (!shop || !shop->isVisible()) return;
    if (shop->shopType() == kXianGou)
        shop->scheduleOnce([shop](float) { shop->getXianGouData(); }, kReloadDelay, "refreshXianGou");
    else if (shop->shopType() == kYueKa)
        shop->scheduleOnce([shop](float) { shop->getYueKaData(); }, kReloadDelay, "refreshYueKa");
    else
        shop->scheduleOnce([shop](float) { shop->getShenMiData(); }, kReloadDelay, "refreshShenMi");
    shop->setGoldNum();
    StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
}
