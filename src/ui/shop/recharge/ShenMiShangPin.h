#pragma once

#include <optional>

#include "pay/LedgerRecords.h"
#include "pay/QvGoodCharge.h"
#include "state/HistoryGood.h"

/// One goods of the mystery bag (shen mi shang pin): catalogue goods for money, or an exchange gift of the account.
struct ShenMiShangPin {
    enum Type { kGoods = 0, kExchangeGift = 1 };
    /// Pages of the card's "ctrl_btnType".
    enum ButtonType { kCollect = 1, kBought = 2, kBuy = 3, kGift = 5 };
    /// In fen, for goods whose charge the payment catalogue lacks.
    static constexpr int kUnknownPrice = 99999;

    int type = kGoods;
    /// A copy of the ledger's, which another screen may replace while the list shows; none for goods.
    std::optional<ExGiftAttr> exGift;
    const QvGoodItem* goodItem = nullptr;  ///< In the catalogue; null for a gift.
    HistoryGood good;
    int price = -1;      ///< In fen; -1 for a gift.
    int receiveNum = 0;  ///< Goods: paid and not received. A gift: times it may still be had.
    int btnType = kBuy;
    bool isPayGift = false;  ///< The service offers a pay gift under the goods' id.
};
