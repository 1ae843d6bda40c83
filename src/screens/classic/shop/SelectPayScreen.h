#pragma once

#include <functional>
#include <string>

#include "app/Screen.h"
#include "graphics/QVImage.h"

class Button;

/// Stands in front of a purchase with money, while its order is made. Its icons only tell which channels there are.
class SelectPayScreen : public Screen {
public:
    SelectPayScreen();

    /// Before `startPay`; they go into the payment's record.
    void setGoldNumAndGoldId(int goldNum, int goldId);
    /// Fills `tradeNo` with a new number. A price below 0 is the catalogue's. For an unknown charge it shows an error,
    /// closes and answers false.
    bool startPay(std::string& tradeNo, int buyId, const std::string& chargeId, bool, int price);

    void onPaint(DBufferGraphics* g) override;
    bool pointerReleased(int x, int y) override;
    bool onResponse(ScreenResponse* response) override;

    /// Hears the server's id for the payment, which replaces the trade number: the payment's result bears it.
    std::function<void(const std::string& payId)> onPayId;

private:
    Button* addChannel(const QVImage* image, int x, int id, bool shown);
    void GenerateOrders(int money, const std::string& payType);
    void onOrderAnswered(const ScreenResponse& response);

    ImagePtr upperBand = CreateGlobalImage("pay_hongtiao"), lowerBand = CreateGlobalImage("pay_huitiao");
    ImagePtr yibaoImage = CreateGlobalImage("pay_yibaozhifu"), alipayImage = CreateGlobalImage("pay_zhifubao");
    ImagePtr weChatImage = CreateGlobalImage("pay_wechat"), smsImage = CreateGlobalImage("pay_duanxin");
    Button *yibaoButton = nullptr, *smsButton = nullptr;
    std::string goodsLine, userLine, priceLine, discountText;
    std::string tradeNumber, charge;
    int purchaseId = 0;
    int priceInFen = 0;
    int recordGoldNum = 0, recordGoldId = 0;
};
