/*
 * Shows what is being bought while the server makes the order, then records the payment and
 * closes. startPay checks the charge, fills the text lines and sends the order request; the reply
 * comes back through onResponse to onOrderAnswered. In between, the members hold the trade number,
 * charge, price and purchase id that the records need. The gold figures must be set before
 * startPay, since they are written with the same record.
 */
#include "screens/classic/shop/SelectPayScreen.h"

#include <json/json.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/Pictures.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "screens/classic/shop/Drawing.h"
#include "screens/classic/shop/Questions.h"

namespace {

constexpr int kFenPerYuan = 100;
constexpr int kOrderMade = 1, kOrderRefused = -1;
constexpr int kAlipayButton = 0, kWeChatButton = 10, kYibaoButton = 20, kSmsButton = 30;

// One SMS channel within the range is enough.
bool takesSms(const QvChargeItem& item) {
    for (int channel = QvPayInfo::kFirstSms; channel <= QvPayInfo::kLastSms; ++channel)
        if (item.findChannelItemById(channel)) return true;
    return false;
}

}  // namespace

SelectPayScreen::SelectPayScreen() : Screen(ScreenId::SelectPay) {
    addChannel(alipayImage.get(), 25, kAlipayButton, false);
    addChannel(weChatImage.get(), 150, kWeChatButton, false);
    // Yibao has the same place as WeChat, x 150, and starts visible only while WECHAT_PAY_SWITCH
    // is 0.
    yibaoButton = addChannel(yibaoImage.get(), 150, kYibaoButton, modConst->WECHAT_PAY_SWITCH == 0);
    smsButton = addChannel(smsImage.get(), 275, kSmsButton, true);
}

Button* SelectPayScreen::addChannel(const QVImage* image, int x, int id, bool shown) {
    auto* button = addControl<Button>(DRect(x, 230, widthOf(image), heightOf(image)), "", id, image);
    button->setDrawButtonRect(false);
    button->visible = shown;
    return button;
}

void SelectPayScreen::setGoldNumAndGoldId(int goldNum, int goldId) {
    recordGoldNum = goldNum;
    recordGoldId = goldId;
}

// On both paths that answer false, `tradeNo` keeps the value the caller gave it.
bool SelectPayScreen::startPay(std::string& tradeNo, int buyId, const std::string& chargeId, bool, int price) {
    // One purchase at a time: the order under way goes on alone.
    if (chess->getStatConfig()->isOrdering()) {
        removeScreen(this, true);
        return false;
    }
    // A missing payment object and an unknown charge id end in the same message.
    const QvChargeItem* item = qvData->gamePay ? qvData->gamePay->getPayInfo()->findChargeItem(chargeId) : nullptr;
    if (!item) {
        shop::tell(LL("shop_not_on_sale"));
        removeScreen(this, true);
        return false;
    }
    StatConfig* client = chess->getStatConfig();
    purchaseId = buyId;
    // The number is kept in the member as well as handed out, because the records made after the
    // reply need it.
    client->payGetTradeNo(tradeNumber);
    tradeNo = tradeNumber;
    charge = item->charge_id;
    // A price of 0 counts as given and stays 0; -1, for instance, takes the price of the
    // catalogue.
    priceInFen = price >= 0 ? price : item->price;

    const std::string goods = qvData->gamePay->goodsName(buyId);
    // The name of the goods comes first, and the subject of the charge stands in when that name is
    // empty.
    goodsLine = checkedFormat(LL("payGood"), goods.empty() ? item->subject : goods);
    userLine = checkedFormat(LL("payUser"), client->getAccountName());
    priceLine = checkedFormat(LL("payPrice"), priceInFen / kFenPerYuan);
    discountText = item->body;
    // These two checks can only hide a button. Yibao stays hidden if the constructor hid it, even
    // when the charge offers that channel.
    if (!item->findChannelItemById(QvPayInfo::kYibao)) yibaoButton->visible = false;
    if (!funConst->EnableMM || !takesSms(*item)) smsButton->visible = false;
    // The request goes out last, when the fields that the reply handler reads are already filled.
    GenerateOrders(priceInFen, "qdpay");
    return true;
}

void SelectPayScreen::GenerateOrders(int money, const std::string& payType) {
    chess->getStatConfig()->GetTransactionOrder(money, payType);
}

void SelectPayScreen::onPaint(DBufferGraphics* g) {
    constexpr int kLeft = 30, kRed = 0xFF0000;
    g->setColor_RGB(shop::kWhite).fillRect(0, 0, 640, 400);
    g->drawImage(upperBand.get(), 0, 13);
    g->setColor_RGB(shop::kBlack).setFont(kFont20);
    g->drawString(goodsLine, kLeft, 70);
    g->drawString(userLine, kLeft, 96);
    g->drawString(priceLine, kLeft, 122);
    if (!discountText.empty()) {
        const std::string label = LL("payDiscount");
        g->drawString(label, kLeft, 148);
        g->setColor_RGB(kRed).drawString(discountText, kLeft + g->getStringWidth(label), 148);
    }
    g->drawImage(lowerBand.get(), 0, 180);
    // Undoes kFont20 before the base class paints.
    g->resetFont();
    Screen::onPaint(g);
}

bool SelectPayScreen::pointerReleased(int x, int y) {
    // The top right corner, 42 by 42, closes the screen; releases elsewhere go to the base class.
    if (!QVControl::contains(DRect(598, 0, 42, 42), x, y)) return Screen::pointerReleased(x, y);
    removeScreen(this, true);
    return true;
}

bool SelectPayScreen::onResponse(ScreenResponse* response) {
    // The exchange marks the response as handled in the same step as it tests the mark, so an
    // order reply is not worked through twice. The base class is still given the response
    // afterwards.
    if (response->IsTypeGetTransactionOrder() && !std::exchange(response->isHandled, true)) onOrderAnswered(*response);
    return Screen::onResponse(response);
}

void SelectPayScreen::onOrderAnswered(const ScreenResponse& response) {
    // A network error or a refusal shows a message and leaves the screen open.
    if (!response.isSuccess) return shop::tell(LL("wangluocuowu"));
    Json::Value reply;
    js::parse(response.content, reply);
    const Json::Value& code = js::member(reply, "code");
    if (!code.isInt()) return;
    if (code.asInt() == kOrderRefused) return shop::tell(online::refusalWords(reply));
    if (code.asInt() != kOrderMade) return;

    // This must come before the records below, so that they bear the server's id. Without a
    // `payid` string the number from startPay stays in use, and onPayId is not called.
    if (const Json::Value& payId = js::member(reply, "payid"); payId.isString()) {
        chess->pendingPayId = tradeNumber = payId.asString();
        if (onPayId) onPayId(tradeNumber);
    }
    if (qvData->accountBuy) qvData->accountBuy->AddFailRecord(tradeNumber, purchaseId);
    chess->getStatConfig()->recordPayInfo(tradeNumber, recordGoldNum, recordGoldId, charge, priceInFen);
    removeScreen(this, true);
}
