/*
 * Carries a purchase from the screen that sells it to the payment client, with `order_` as the
 * purchase in hand. A `startPay` variant lets `prepare` fill `order_` and the dialog, then asks
 * the server for an order; the dialog's buttons go through `payWith`, which works on a discounted
 * copy. The server's answer brings the pay id, which is noted as an open payment before the client
 * goes on with it. While the client reports an order under way, `order_` takes no new goods and no
 * new purchase starts.
 */
#include "pay/SelectPayController.h"

#include <json/value.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/FormPost.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/NewSelectPayView.h"

namespace {

StatConfig& client() {
    return *Chess::getInstance()->getStatConfig();
}

// Null without a catalogue as well as for an unknown charge, so a charge that was found also
// proves that `qvData->gamePay` is there.
const QvChargeItem* chargeOf(const std::string& chargeId) {
    return qvData->gamePay ? qvData->gamePay->getPayInfo()->findChargeItem(chargeId) : nullptr;
}

void tell(const std::string& text) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        text, [](ComformScreenController::EventType) {}, ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}

}  // namespace

SelectPayController* SelectPayController::getInstance() {
    return &engine::immortal<SelectPayController>();
}

SelectPayController::SelectPayController() {
    NewSelectPayView* view = NewSelectPayView::getInstance();
    view->onClose = [this](bool visible) { show(visible); };
    view->onAlipay = [this] { onButtonZhifubaoClick(); };
    view->onWeChat = [this] { onButtonWeixinClick(); };
}

// Serves the view's `onClose` too, so closing the dialog drops the activity and gift fields. Code
// that still needs them calls `setDialogVisible` instead.
void SelectPayController::show(bool visible) {
    order_.extraFields.clear();
    setDialogVisible(visible);
}

void SelectPayController::setDialogVisible(bool visible) {
    visible_ = visible;
    NewSelectPayView::getInstance()->show(visible);
}

void SelectPayController::setWXPayVisible(bool visible) {
    if (visible_) NewSelectPayView::getInstance()->setWXPayVisible(visible);
}

// Belongs before the `startPay` call for the same goods: `prepare` keeps the name given here only
// when its gold id equals this one.
void SelectPayController::setGoldNumAndGoldId(int count, int goldId, const std::string& goods) {
    // The order under way keeps its goods.
    if (client().isOrdering()) return;
    order_.goldNum = count;
    order_.goldId = goldId;
    order_.goods = goods;
}

bool SelectPayController::prepare(std::string& orderNo, int goldId, const std::string& chargeId, int price,
                                  StatConfig::Properties extraFields) {
    // One purchase at a time: a second tap on Buy must not replace the order under way, nor add one.
    if (client().isOrdering()) {
        engine::log::info("goods {} wait: a purchase is under way", goldId);
        GlobalPrompt::showGlobalPrompt(LL("pay_under_way"));
        return false;
    }
    // Both refusals return before anything is written, so `orderNo` and `order_` stay as they
    // were.
    const QvChargeItem* charge = chargeOf(chargeId);
    if (!charge) {
        engine::log::warn("cannot sell goods {}: there is no charge \"{}\"", goldId, chargeId);
        return false;
    }
    orderNo = client().payGetTradeNo(order_.payId);
    order_.channel = StatConfig::PayChannel;
    order_.buyId = goldId;
    order_.chargeId = chargeId;
    // A negative price, such as `kCataloguePrice`, means the catalogue's: -1 with a charge of 600
    // fen gives 600. A price of 0 is kept as 0.
    order_.price = price >= 0 ? price : charge->price;
    order_.extraFields = std::move(extraFields);
    // A name given for other goods than these is not theirs.
    if (order_.goldId != goldId) order_.goods.clear();
    // The name is settled in three steps: the screen's own, the catalogue's, then the charge's
    // subject.
    if (order_.goods.empty()) order_.goods = qvData->gamePay->goodsName(goldId);
    if (order_.goods.empty()) order_.goods = charge->subject;

    const int yuan = wholeYuan(order_.price);
    NewSelectPayView::getInstance()->updateInfo(checkedFormat(LL("payGood"), order_.goods),
                                                checkedFormat(LL("payUser"), client().getAccountName()),
                                                checkedFormat(LL("payPrice"), yuan), yuan);
    return true;
}

bool SelectPayController::startPay(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price) {
    if (!prepare(orderNo, goldId, chargeId, price, {})) return false;
    requestOrder(order_, "qdpay");
    return true;
}

bool SelectPayController::startPay2(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price,
                                    int activityId, int giftId) {
    if (!prepare(orderNo, goldId, chargeId, price,
                 {{"activityID", std::to_string(activityId)}, {"giftID", std::to_string(giftId)}}))
        return false;
    requestOrder(order_, "qdpay");
    return true;
}

bool SelectPayController::startPay3(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price,
                                    int activityId, int giftId, int giftType) {
    if (!prepare(orderNo, goldId, chargeId, price,
                 {{"activityID", std::to_string(activityId)},
                  {"giftID", std::to_string(giftId)},
                  {"giftType", std::to_string(giftType)}}))
        return false;
    // Not `show(true)`, which would clear the extra fields that `prepare` has just stored.
    setDialogVisible(true);
    requestOrder(order_, "qdpay");
    return true;
}

bool SelectPayController::startPay4(std::string& orderNo, int goldId, const std::string& chargeId, bool, int price,
                                    int activityId, const std::string& objectId) {
    if (!prepare(orderNo, goldId, chargeId, price,
                 {{"activityID", std::to_string(activityId)}, {"objectID", objectId}}))
        return false;
    // Ordered at once, as the other purchases are: waiting for a way to pay left the purchase with none to offer.
    requestOrder(order_, "qdpay");
    return true;
}

// Looks at the charge of the order in hand. `fallback` covers a charge that is not found as well
// as one that lacks the channel.
int SelectPayController::discountOf(int channelId, int fallback) const {
    const QvChargeItem* charge = chargeOf(order_.chargeId);
    const QvPayInfo::QvChargeChannel* channel = charge ? charge->findChannelItemById(channelId) : nullptr;
    return channel ? channel->discount : fallback;
}

void SelectPayController::onButtonZhifubaoClick() {
    payWith(StatConfig::PayAlipay, "Alipay", discountOf(QvPayInfo::kAlipay, QvPayInfo::kFullPrice));
}

void SelectPayController::onButtonWeixinClick() {
    // The WeChat discount comes first, then Alipay's, then the full price: with only an Alipay row
    // of 90, WeChat also takes 90 percent.
    payWith(StatConfig::PayWeChat, "WX",
            discountOf(QvPayInfo::kWeChat, discountOf(QvPayInfo::kAlipay, QvPayInfo::kFullPrice)));
}

void SelectPayController::onButtonTongbaobiClick() {
    payWith(StatConfig::PayPlatformCoin, "tongbaopay", discountOf(QvPayInfo::kAlipay, QvPayInfo::kFullPrice));
}

void SelectPayController::payWith(StatConfig::PayType method, const std::string& payType, int discount) {
    // An empty charge id means that no purchase has been prepared yet, so a button has nothing to
    // pay for.
    if (order_.chargeId.empty() || client().isOrdering()) return;
    // The discount goes into a copy. `order_` keeps the full price, so a second press does not
    // discount an already discounted price.
    StatConfig::Order order = order_;
    order.channel = method;
    // Multiplied in 64 bits, since 30000000 fen times 100 no longer fits a 32-bit int. The
    // division drops fractions of a fen: 648 at 95 percent is 615.6 and becomes 615.
    order.price = static_cast<int>(int64_t{order.price} * discount / QvPayInfo::kFullPrice);
    if (funConst->OpenTransactionOrder) return requestOrder(std::move(order), payType);

    // Without a server order the platform coin is paid through the Alipay channel, still at the
    // price worked out above.
    if (method == StatConfig::PayPlatformCoin) order.channel = StatConfig::PayAlipay;
    setDialogVisible(false);
    client().startPayment(order);
}

void SelectPayController::requestOrder(StatConfig::Order order, const std::string& payType) {
    // The request is given only the price and the pay type. The goods and extra fields wait in the
    // captured copy, so the answer is matched with the order as it was sent, whatever `order_`
    // holds by then.
    client().GetTransactionOrder(
        order.price, payType, [this, order](ScreenResponse& response) { onTransactionOrderResponse(order, response); });
}

void SelectPayController::onTransactionOrderResponse(StatConfig::Order order, ScreenResponse& response) {
    // Set before the reply is read, so that a refusal counts as handled too.
    response.isHandled = true;
    Json::Value reply;
    js::parse(response.content, reply);
    // Any code but 1 ends here with the server's words: no pay id is taken over and no open
    // payment is recorded.
    if (js::getInt(reply, "code") != 1) return tell(online::refusalWords(reply));

    // A reply without "payid" leaves the order its own trade number. Whichever it is then goes to
    // `pendingPayId`, to `tradeNo()` and to the ledger, which must all agree for the result to be
    // matched.
    order.payId = js::getString(reply, "payid", order.payId);
    Chess::getInstance()->pendingPayId = order_.payId = order.payId;
    // Recorded before the client continues, so that a run cut short during payment leaves the
    // order in the list of open ones.
    qvData->accountBuy->AddFailRecord(order.payId, order.buyId);
    setDialogVisible(false);
    client().recordPayInfo(order);
}
