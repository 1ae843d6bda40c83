#pragma once

#include <memory>
#include <string>

struct FormReply;

enum class ResponseType : int {
    Pay = 0,
    AccountBuy = 1,
    ShowExitWindow = 3,
    RefreshItunesPrice = 4,
    RestoreIosProduct = 6,
    ExchangeGift = 7,
    GetVerCode = 8,
    PayDownLoad = 9,
    PayUpLoad = 10,
    GameConfig = 11,
    GetTransactionOrder = 12,
    GetBuyPayid = 13,
    GetActivities = 14,
    GetBonus = 15,
    GetGift = 16,
    BuyGoods = 17,
    GetLingqu = 18,  ///< a claim (ling qu)
    ExchangeGift2 = 19,
    ExchangeGiftComplete = 20,
    CheckStage = 21,
    BuyShopItemComplete = 22,
    Pay_PC = 23,
    CheckItem = 24,
};

/// A result of the web services or the platform, on its way through `Chess::OnResponse`.
class ScreenResponse {
public:
    explicit ScreenResponse(ResponseType responseType) : type(responseType) {}
    virtual ~ScreenResponse() = default;

    bool isTypePay() const { return type == ResponseType::Pay; }
    bool isTypeShowExitWindow() const { return type == ResponseType::ShowExitWindow; }
    bool isTypeRefreshItunesPrice() const { return type == ResponseType::RefreshItunesPrice; }
    bool isRestoreIosProduct() const { return type == ResponseType::RestoreIosProduct; }
    bool IsTypeExchangeGift() const { return type == ResponseType::ExchangeGift; }
    bool IsTypeGetVerCode() const { return type == ResponseType::GetVerCode; }
    bool IsTypePayDownLoad() const { return type == ResponseType::PayDownLoad; }
    bool IsTypePayUpLoad() const { return type == ResponseType::PayUpLoad; }
    bool IsTypeGetTransactionOrder() const { return type == ResponseType::GetTransactionOrder; }
    bool isTypeGetActivities() const { return type == ResponseType::GetActivities; }
    bool isTypeGetBonus() const { return type == ResponseType::GetBonus; }
    bool isTypeGetGift() const { return type == ResponseType::GetGift; }
    bool isTypeBuyGoods() const { return type == ResponseType::BuyGoods; }
    bool isTypeGetLingqu() const { return type == ResponseType::GetLingqu; }
    bool isTypeExchangeGift2() const { return type == ResponseType::ExchangeGift2; }
    bool isBuyShopItemComplete() const { return type == ResponseType::BuyShopItemComplete; }
    bool isTypePay_PC() const { return type == ResponseType::Pay_PC; }
    bool isTypeCheckItem() const { return type == ResponseType::CheckItem; }

    /// What the reply is about, such as the trade number of a payment.
    std::string tag;
    bool isSuccess = false;
    std::string content;
    /// The service's reply that it tells of, whole, where it came from one: a screen tells a reply that is no yes by
    /// it, by the one rule (`online::refusalWords`), since `isSuccess` and `content` alone cannot tell the service's
    /// refusal from another peer's answer or none.
    std::shared_ptr<const FormReply> reply;
    /// Set by a screen that has dealt with it, so that the others skip it.
    bool isHandled = false;
    ResponseType type;
};
