// StatConfig: pay records, the gold mall, exchange gifts and payments.

#include <fmt/format.h>

#include <ctime>

#include "app/Chess.h"
#include "app/JavaBridge.h"
#include "app/ScreenResponse.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/GiftCompletions.h"
#include "net/HttpManager.h"
#include "net/KeptList.h"
#include "net/PayResults.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "net/client/DResponseProcess.h"
#include "pay/QDSupport.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/system/Random.h"
#include "screens/classic/shop/SelectPayScreen.h"

namespace {

constexpr int kFenInYuan = 100;
/// Longer than a request may take, connecting and reading: a reply that never reaches its callback (one withheld for
/// its status) ends the wait for it after this.
constexpr int64_t kReplyPatienceMillis = 20'000;

/// For a reply whose "code" the screens look at themselves.
DResponseProcess::Process passOn(ResponseType type) {
    return [type](DResponseProcess& process) { process.respond(type, process.reply().parsed); };
}

DResponseProcess::Process passOnVerdict(ResponseType type) {
    return [type](DResponseProcess& process) { process.respond(type, process.reply().code() == 1); };
}

std::string channelOf() {
    return funConst ? funConst->getChannelId() : "";
}

/// The payment names the goods bought: a charge is only their price.
std::string goodsOf(const StatConfig::Order& order) {
    if (!order.goods.empty() || !qvData->gamePay) return order.goods;
    std::string name = qvData->gamePay->goodsName(order.goldId != 0 ? order.goldId : order.buyId);
    if (!name.empty()) return name;
    const QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(order.chargeId);
    return charge ? charge->subject : order.chargeId;
}

}  // namespace

FormPost& StatConfig::addAccount(FormPost& form) const {
    return form.add("qvid", getAccountName())
        .add("gamePackage", online::packageName())
        .add("token", qvData->playerToken);
}

void StatConfig::downloadPayRecoder(const std::string& token,
                                    std::function<void(const FormReply& reply, bool taken)> heard,
                                    const std::string& purchaseKey, std::function<void(const FormReply& reply)> asked) {
    if (qvData->accountBuy) qvData->accountBuy->LoadPayRecord();
    FormPost form(Endpoint::Download, "Post_Pay_Recoder");
    form.add("qvid", getAccountName())
        .add("gamePackage", online::packageName())
        .add("imei", "")
        .add("token", token)
        .add("platform", qvData->getPlatform())
        .sign();
    // A channel's own account comes along, unsigned.
    if (QDSupport::getInstance()->getNetSDK()) form.add("qdToken", HttpManager::getInstance()->channel.qdToken);
    if (!purchaseKey.empty()) form.add("purchaseKey", purchaseKey);
    auto take = queued([this, player = qvData->playerToken, heard = std::move(heard)](DResponseProcess& process) {
        // What one account bought must not land in the ledger of the next: a screen that waits for the records asks
        // again for those of the account that came in meanwhile, as after a start that found no service.
        if (player != qvData->playerToken) {
            if (heard) downloadPayRecoder(qvData->playerToken, heard);
            return;
        }
        const bool taken = process.processPayDownLoad();
        if (heard) heard(process.reply(), taken);
    });
    form.send([take = std::move(take), asked = std::move(asked)](const FormReply& reply) {
        if (asked) asked(reply);
        take(reply);
    });
}

void StatConfig::uploadPayRecoder(const std::string& accountId, const std::string& info) {
    FormPost(Endpoint::Upload, "Post_Pay_Upload")
        .add("qvid", accountId)
        .add("gamePackage", online::packageName())
        .add("token", qvData->playerToken)
        .add("info", info)
        .sign()
        .send(queued([](DResponseProcess& process) {
            qvData->isUpFail = !process.reply().parsed;
            if (process.reply().parsed) process.respond(ResponseType::PayUpLoad, true);
        }));
}

void StatConfig::getPayVerCode(const std::string& token) {
    FormPost(Endpoint::GetVer, "Post_Pay_VerCode")
        .add("qvid", getAccountName())
        .add("gamePackage", online::packageName())
        .add("token", token)
        .sign()
        .send(queued(passOn(ResponseType::GetVerCode)));
}

void StatConfig::getPayBuyid(const std::string& records, std::function<void(const FormReply&)> answered) {
    FormPost form(Endpoint::GetPayById, "Get_Pay_By_Id");
    addAccount(form).add("payids", records).sign().send(std::move(answered));
}

void StatConfig::buyShopItem(int goldId) {
    FormPost form(Endpoint::BuyShopItem, "buyShopItem");
    addAccount(form)
        .add("itemID", goldId)
        .sign()
        .withSpinner()
        .asPurchase()
        .send(queued(passOn(ResponseType::BuyShopItemComplete)));
}

void StatConfig::checkItem(int received, int pending, int goldId) {
    FormPost form(Endpoint::CheckItem, "checkItem");
    addAccount(form).add("getNum", received).add("surplusNum", pending).add("itemID", goldId);
    form.sign().withSpinner().send(queued(passOn(ResponseType::CheckItem)));
}

void StatConfig::downloadExchangeGift() {
    // A gift granted earlier whose word the service never had is marked first, so that the list leaves it out.
    gift_completions::resend();
    FormPost form(Endpoint::ExchangeRecord, "Post_Exchange_Gift_List");
    addAccount(form).add("claims", gift_completions::openClaims()).sign();
    form.send(queued(&DResponseProcess::processExchangeGiftList));
}

void StatConfig::exchangeGift(int giftId) {
    FormPost form(Endpoint::UserExchange, "Post_Exchange_Gift");
    addAccount(form)
        .add("giftID", giftId)
        .add("claimID", gift_completions::claimOf(giftId))
        .add("platForm", qvData->getPlatform());
    form.withSpinner().send(queued(passOnVerdict(ResponseType::ExchangeGift2)));
}

void StatConfig::exchangeGiftComplete(int giftId, std::function<void(bool settled)> answered) {
    FormPost form(Endpoint::UserExchangeComplete, "Post_Exchange_Gift_Complete");
    addAccount(form).add("giftID", giftId).add("platForm", qvData->getPlatform());
    form.send(queued([answered = std::move(answered)](DResponseProcess& process) {
        if (process.reply().code() == 1) process.respond(ResponseType::ExchangeGiftComplete, true);
        if (answered) answered(kept_list::dropsTheEntry(process.reply()));
    }));
}

bool StatConfig::isOrdering() const {
    switch (orderStep_) {
        case OrderStep::None: return false;
        // The channel always answers, though the player may take a while over its sheet.
        case OrderStep::Paying: return true;
        case OrderStep::Numbering:
        case OrderStep::Recording:
        case OrderStep::Confirming: return engine::Clock::steadyMillis() - orderStepMillis_ < kReplyPatienceMillis;
    }
    return false;
}

void StatConfig::enterOrderStep(OrderStep step) {
    orderStep_ = step;
    orderStepMillis_ = engine::Clock::steadyMillis();
}

void StatConfig::orderNumberAnswered() {
    if (orderStep_ == OrderStep::Numbering) enterOrderStep(OrderStep::None);
}

const char* StatConfig::payGetTradeNo(std::string& out) {
    const std::time_t now = engine::Clock::nowSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    out = fmt::format("{}{:02}{:02}{:02}{:02}{:02}{:x}", local.tm_year % 10, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min, local.tm_sec, engine::Random::next());
    Chess::getInstance()->pendingPayId = out;
    return out.c_str();
}

void StatConfig::GetTransactionOrder(int money, const std::string& payType, ResponseHandler first) {
    FormPost form(Endpoint::CreatePay, "Post_Transaction_Order");
    addAccount(form).add("paymoney", money).add("paytype", payType).sign().withSpinner();
    enterOrderStep(OrderStep::Numbering);
    form.send(
        queued([first = std::move(first)](DResponseProcess& process) { process.processTransactionOrder(first); }));
}

void StatConfig::recordPayInfo(const std::string& payId, int goldNum, int goldId, const std::string& chargeId,
                               int price) {
    recordPayInfo({PayChannel, payId, chargeId, goldId, goldNum, goldId, price, {}});
}

void StatConfig::recordPayInfo(const Order& order) {
    lastOrder_ = order;
    enterOrderStep(OrderStep::Recording);
    FormPost form(Endpoint::RecordPayInfo, "get_pay_buyid");
    addAccount(form).add("payid", order.payId).add("buyid", order.buyId).add("goldNum", order.goldNum);
    form.add("goldID", order.goldId).add("chargeID", order.chargeId).add("price", order.price);
    form.add("paytype", order.channel).add("channel", channelOf());
    for (const auto& [name, value] : order.extraFields) form.add(name, value);
    form.sign().withSpinner().send(queued([order](DResponseProcess& process) { process.processRecordPayInfo(order); }));
}

void StatConfig::startPayment(const Order& order) {
    lastOrder_ = order;
    enterOrderStep(OrderStep::Paying);
    Chess::getInstance()->pendingPayId = order.payId;
    const std::string subject = goodsOf(order);
    const std::string description =
        fmt::format("qvid,{},chargeid,{},buyid,{},platform,{},pkgname,{},channel,{},ver,{}", getAccountName(),
                    order.chargeId, order.buyId, statGetDeviceParams(StatDeviceParamType::Platform),
                    online::packageName(), channelOf(), statGetDeviceParams(StatDeviceParamType::VersionName));
    // A build without a channel's SDK is paid through Alipay.
    if (order.channel == PayChannel && !QDSupport::getInstance()->getSdkName().empty())
        return QDSupport::getInstance()->startSDKPay(order.payId, subject, description, order.price);

    const std::string yuan = fmt::format("{}.{:02}", order.price / kFenInYuan, order.price % kFenInYuan);
    (order.channel == PayWeChat ? payStartwxpay : payStartAlipay)(getAccountName(), order.payId, subject, description,
                                                                  yuan);
}

void StatConfig::onPayResult(PayType type, const char* orderNo, int code, const char* message) {
    if (!orderNo && type != PayStore) return;
    engine::MainThread::post(
        [type, order = std::string(orderNo ? orderNo : ""), code, text = std::string(message ? message : "")] {
            if (instance_) instance_->finishPayment(type, order, code, text);
        });
}

void StatConfig::reportCancelled(const std::string& payId) {
    FormPost form(Endpoint::SetClientResult, "Post_Client_Result");
    addAccount(form).add("payid", payId).add("result", kPayCancelled).sign().send();
}

void StatConfig::finishPayment(PayType type, const std::string& orderNo, int code, const std::string& message) {
    const bool succeeded = code == kPaySucceeded;
    // The order that the player cancelled has no outcome left to learn: the service need not be asked about it. It is
    // told of the cancel, so that the order no longer holds the last of a limited pack against the player's next try.
    if (code == kPayCancelled) {
        if (qvData->accountBuy) qvData->accountBuy->DeleteFailRecord(orderNo);
        if (!orderNo.empty()) reportCancelled(orderNo);
    }
    // A result of an order other than the one under way, such as one confirmed late, leaves that one waiting, and so
    // does any result while the service is told of a payment.
    const bool underWay = orderNo == lastOrder_.payId;
    if (orderStep_ != OrderStep::Confirming && (underWay || orderStep_ != OrderStep::Paying))
        enterOrderStep(OrderStep::None);
    if (paidOrders_.contains(orderNo)) return;
    ScreenResponse response(ResponseType::Pay);
    response.tag = orderNo;
    response.isSuccess = succeeded;
    response.content = message;
    if (succeeded && !orderNo.empty()) {
        paidOrders_.insert(orderNo);
        // The screens hear of the payment once the service has, so that what they ask of it next (a list that shows
        // the goods bought, the ledger) counts the payment; the next purchase waits as long.
        if (underWay) enterOrderStep(OrderStep::Confirming);
        return confirmPayment(orderNo,
                              lifetime_.guard([this, underWay, response](payment_reports::Outcome outcome) mutable {
                                  if (underWay && orderStep_ == OrderStep::Confirming) enterOrderStep(OrderStep::None);
                                  // The service credits nothing for a payment it refused, whatever the channel said:
                                  // every screen takes it as a payment that failed, and grants nothing. One that found
                                  // no service is credited later.
                                  if (outcome == payment_reports::Outcome::Refused) response.isSuccess = false;
                                  deliver(response);
                                  deliverPayResult(response);
                              }));
    }
    if (type == PayPlatformCoin && !succeeded) {
        if (qvData->accountBuy) qvData->accountBuy->DeleteFailRecord(orderNo);
        const Order failed = lastOrder_;
        std::string newOrderNo;
        SelectPayScreen* chooser = Chess::getInstance()->open<SelectPayScreen>();
        chooser->setGoldNumAndGoldId(failed.goldNum, failed.goldId);
        chooser->startPay(newOrderNo, failed.buyId, failed.chargeId, false, -1);
        return;
    }
    deliver(response);
    deliverPayResult(response);
}

// The server's record is what counts: it brings the purchase into the ledger even when no screen is left to take it.
void StatConfig::confirmPayment(const std::string& orderNo, std::function<void(payment_reports::Outcome)> answered) {
    const bool isLast = lastOrder_.payId == orderNo;
    payment_reports::report(orderNo,
                            !isLast                  ? 0
                            : lastOrder_.goldId != 0 ? lastOrder_.goldId
                                                     : lastOrder_.buyId,
                            isLast ? goodsOf(lastOrder_) : std::string(), std::move(answered));
}

void StatConfig::IOSPayComplete(const std::string& tradeNo, const std::string& receipt) {
    FormPost form(Endpoint::PayIosComplete, "Post_IOS_Pay_Complete");
    addAccount(form).add("payid", tradeNo).add("receipt", receipt).sign();
    form.send(queued([this](DResponseProcess& process) {
        if (process.reply().code() == 1) downloadPayRecoder(qvData->playerToken);
    }));
}

void StatConfig::onLoadItunesPriceResult(bool succeeded) {
    ScreenResponse response(ResponseType::RefreshItunesPrice);
    response.isSuccess = succeeded;
    deliver(response);
}

void StatConfig::onRestoreIosProductResult(bool succeeded) {
    ScreenResponse response(ResponseType::RestoreIosProduct);
    response.isSuccess = succeeded;
    deliver(response);
}
