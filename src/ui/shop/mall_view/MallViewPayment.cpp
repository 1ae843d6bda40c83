// The mall view's real-money road: the real-name check, the minors' payment check, the payment dialog, and the pay
// result, which grants what was bought.
#include <fmt/format.h>

#include <algorithm>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "net/AnalyticsEvent.h"
#include "net/AntiAddiction.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "pay/SelectPayController.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/NewGiftController.h"
#include "ui/shop/PurchaseLimitGiftController.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

constexpr const char* kBoughtReason = "商城购买成功";
constexpr const char* kRefreshSecretShop = "refreshSecretShopList";

/// As the catalogue names what was sold: a limited pack by its own name, other goods by their item and count.
std::string boughtName(const QvGoodItem& item) {
    const std::string name = qvData->gamePay->goodsName(item.id);
    return name.empty() ? HistoryGood(item.goodIndex).GetGoodsName(item.num) : name;
}

void tellInDialog(const std::string& text, ComformScreenController::ComformType kind) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(text, {}, kind);
    dialog->show(true);
}

/// "Pocket-callback" for the secret shop, else "Time-limit-callback" for the limited gifts, which lowers their flag.
void reportResult(bool onSecretShop, bool succeeded, const std::string& chargeId) {
    const std::map<std::string, std::string> params{
        {"p0", succeeded ? "Success" : "Error"}, {"p1", chargeId}, {"p2", "1"}};
    if (onSecretShop) return KQDa::onEvent("Pocket-callback", params);
    if (!std::exchange(timelimitgiftbuycb, false)) return;
    KQDa::onEvent("Time-limit-callback", params);
}

void reloadGiftScreens() {
    NewGiftController::getInstance()->updateData();
    PurchaseLimitGiftController::getInstance()->updateData();
}

/// What one paid purchase gives: its goods, the gold of a bundle, the ledger's count and a receipt.
/// False when the item table lacks the goods, which then grants nothing.
bool grantPurchase(const QvGoodItem& item) {
    if (!qvData->dicItem.inRange(item.goodIndex)) {
        engine::log::warn("the mall view was paid for goods {} that the item table lacks", item.goodIndex);
        return false;
    }
    const GoodAttr& goods = qvData->dicItem[item.goodIndex];
    ShoppingMallViewImp::generateGoodsEffect(item.goodIndex, item.num, 0);
    ShoppingMallViewImp::generateLocksEffect(item.goodIndex);
    StatConfig::getInstance()->onPurchaseBuy(item.id, item.num);
    // What the pay gift of the goods adds comes with them, whichever screen sold them through this view.
    qvData->getExtraPayGiftItems(item.id, false);

    const QvPayInfo::QvChargeItem* charge =
        qvData->gamePay ? qvData->gamePay->getPayInfo()->findChargeItem(item.charge_id) : nullptr;
    payResultLog(fmt::format("{},{},{},{},1", goods.name, item.goodIndex, item.num, charge ? charge->price : 0));

    if (goods.ueid == store::kRookiePackKind)
        store::recordRookiePack(item);
    else if (qvData->accountBuy)
        qvData->accountBuy->AddPayTimes(item.id, true, 0);
    ActivityViewImplement::getUserPayActivityList();
    ActivityViewImplement::getUserDayPayActivityList();

    const int before = KQDa::getGoodReceiveBeforeNum(item.id);
    store::SaveGoodsReceiveNum(item.id);
    ShoppingMallViewImp::reportReceipt(item.goodIndex, item.id + 1, item.num, before, item.id, kBoughtReason);
    return true;
}

}  // namespace

MallViewOrder& ShoppingMallViewImp::order() {
    return engine::immortal<MallViewOrder>();
}

void ShoppingMallViewImp::startPay(const QvGoodItem& item, int priceFen) {
    if (IdentityVerifyController::stopsPayment()) return;
    if (modConst->Open_addiction_prevention != 0) return getAddictionCanPay(item, priceFen);
    handlePayment(item, priceFen);
}

void ShoppingMallViewImp::getAddictionCanPay(const QvGoodItem& item, int priceFen) {
    anti_addiction::canPay(priceFen, anti_addiction::kMallView,
                           lifetime.guard([this, item, priceFen] { handlePayment(item, priceFen); }),
                           anti_addiction::showRefusal);
}

void ShoppingMallViewImp::handlePayment(const QvGoodItem& item, int /*priceFen*/) {
    SelectPayController* dialog = SelectPayController::getInstance();
    if (!GoldId::kPayable.contains(item.id)) {
        dialog->show(true);
        return tellInDialog(LL("dingdanhaocuowu"), ComformScreenController::ONE_BUTTON);
    }
    MallViewOrder& pending = order();
    dialog->setGoldNumAndGoldId(std::max(item.num, 0), item.id);
    // A purchase already under way keeps the item that its result grants.
    if (!dialog->startPay(pending.orderNo, item.id, item.charge_id, false, SelectPayController::kCataloguePrice))
        return;
    dialog->show(true);
    shoppingMallNeedCallback_yv = true;
    pending.payingItem = item;
}

void ShoppingMallViewImp::onPayResult(const ScreenResponse& result) {
    MallViewOrder& pending = order();
    // The service may have given the order a number of its own. An empty number is never ours: a payment that was
    // begun elsewhere must not grant the last item of this view.
    const bool ours = !result.tag.empty() && pending.payingItem &&
                      (result.tag == pending.orderNo || result.tag == SelectPayController::getInstance()->tradeNo());
    const std::string chargeId = pending.payingItem ? pending.payingItem->charge_id : "";
    if (!result.isSuccess || !ours) {
        reportResult(onSecretShop(), false, chargeId);
        return reloadGiftScreens();
    }

    if (funConst->OpenTransactionOrder && qvData->accountBuy) qvData->accountBuy->DeleteFailRecord(result.tag);
    pending.orderNo.clear();
    const QvGoodItem item = *std::exchange(pending.payingItem, std::nullopt);
    const bool granted = grantPurchase(item);

    if (isVisible()) {
        scheduleOnce([this](float) { refreshSecretShopList(); }, 0.01f, kRefreshSecretShop);
        refreshSecretShopList();
        refreshGoldNum();
        StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
    }
    // The gift screens buy through this view while it is away: the player hears of the purchase all the same, and of
    // what arrived, as the recharge shop tells it.
    GlobalPrompt::showGlobalPrompt(granted ? checkedFormat(LL("recharge_bought"), boughtName(item))
                                           : LL("goumaichenggong1"));
    reportResult(onSecretShop(), true, chargeId);
    reloadGiftScreens();
}

void ShoppingMallViewImp::generateGoodsEffect(int itemIndex, int count, int level) {
    if (!qvData->dicItem.inRange(itemIndex))
        return engine::log::warn("no goods {} to grant in the mall view", itemIndex);
    store::grant(itemIndex, count, level, GoodsGrant{.buysRounds = true});
}

void ShoppingMallViewImp::generateLocksEffect(int itemIndex) {
    KQDa::GenerateLocksEffect(itemIndex);
}
