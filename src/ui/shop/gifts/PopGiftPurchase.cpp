// The real-money purchase of a pop-up gift offer: the gift road with the service's own dialogs, and a pay result that
// grants the goods at once and counts the purchase on the offer.

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "screens/classic/store/StoreRules.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/gifts/PopGiftImpl.h"

namespace {

void tellInPopup(const std::string& text) {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(text, CommonPopScreen::TYPE_CONFIRM, {});
}

}  // namespace

PopGiftImpl::PopGiftImpl()
    : payment_({.waitFlag = &popGiftNeedCallBack, .showRefusal = tellInPopup, .showOrderError = tellInPopup}) {}

void PopGiftImpl::startPay(const QvGoodItem& item, int price) {
    // The minors' check wants what the payment costs: the charge's own price, of which `price` is the whole yuan.
    const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(item.charge_id);
    payment_.startPay(item, charge ? charge->price : price * 100);
}

void PopGiftImpl::onPayResult(const ScreenResponse& result) {
    if (modConst->POP_GIFT == 0) return;
    std::string bought;
    if (const std::optional<QvGoodItem> paid = payment_.takeResult(result)) {
        const QvGoodItem& goods = *paid;
        KQDa::GenerateGoodsEffect(goods.goodIndex, goods.num, 0);
        KQDa::GenerateLocksEffect(goods.goodIndex);
        StatConfig::getInstance()->onPurchaseBuy(goods.id, goods.num);
        qvData->getExtraPayGiftItems(goods.id, false);
        payResultLog(goods.charge_id);
        const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
        if (item && item->ueid == store::kRookiePackKind)
            store::recordRookiePack(goods);
        else
            qvData->accountBuy->AddPayTimes(goods.id, true, 0);
        KQDa::SaveGoodsReceiveNum(goods.id, 1);
        if (curGift) {
            ++curGift->userBuyCount;
            --curGift->remainCount;
        }
        refreshPopGiftBox();
        bought = qvData->gamePay->goodsName(goods.id);
    } else {
        updateClickLog(-1, "");
    }
    closePopGiftView();
    // Said as the offer closes, so that the word outlives it: the player hears what arrived, as the shops tell it.
    if (!bought.empty()) GlobalPrompt::showGlobalPrompt(checkedFormat(LL("recharge_bought"), bought));
}
