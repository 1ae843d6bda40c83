#pragma once

#include <optional>
#include <string>

#include "pay/QvGoodCharge.h"

struct ActGoodsElem;
struct GoodAttr;

/// The prices and limits of the treasure hunt's shops.
namespace treasure_hunt {

/// Goods without a limit of their own are sold this many times.
inline constexpr int kUnlimitedTimes = 99;

int limitOf(const ActGoodsElem& goods);
int timesLeft(const ActGoodsElem& goods);
/// The count of the lowest goods id of the price; 0 for none.
int unitPrice(const ActGoodsElem& goods);
/// The VIP level of "OPEN_XLTBVIP" buys gold goods without the client's test of the gold.
bool vipSkipsGoldTest();

/// The charge goods of a goods' "key", with its price.
struct MoneyOffer {
    QvGoodItem item;
    int priceFen = 0;
};
std::optional<MoneyOffer> moneyOffer(const ActGoodsElem& goods);
/// The offer that takes the place of a currency price the player cannot pay.
std::optional<MoneyOffer> offerInsteadOfCurrency(const ActGoodsElem& goods);

/// A count with the ten-thousand unit ("cnwan") from 10000 on, and one decimal from a remainder of 1001.
std::string getResNum(int n);
/// "攻击: " and the like, by the ability that the item's type raises; empty for none.
std::string abilityLabel(const GoodAttr& item);
/// A count for the exchange: "wan" or "wanmore" from 10000 on.
std::string showItemNum(int n);

}  // namespace treasure_hunt
