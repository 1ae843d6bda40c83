#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "pay/QvGoodCharge.h"

class ServiceReply;
struct GoldMall;
namespace widgets {
class Widget;
}

/// The month cards (yue ka) as the service keeps them: the recharge shop's tab and the month-card screen show the
/// same cards, through the same four requests, and grant their daily gifts by the same rule.
namespace month_cards {

using Reply = std::function<void(const ServiceReply& reply)>;

/// Values of a card's "userStatus".
inline constexpr int kNotBought = -1, kGiftWaiting = 0;
/// The price shown for a card that the catalogue does not sell.
inline constexpr int kUnknownPrice = 9999;

/// Days that one purchase adds to a card, unless the card gives its "days", and the most that a card may hold: the
/// service refuses a purchase that would pass them.
inline constexpr int kCardDays = 30, kMostDays = 180;

/// Whether one more purchase of the card fits in the days that it may hold.
bool canExtend(const nlohmann::json& card);
/// The buy button of a bought card: it extends the card, or, where one more purchase cannot fit, reads "Full" greyed
/// and says why when tapped, before any request.
void bindExtend(widgets::Widget* button, const nlohmann::json& card, std::function<void()> extend);

/// Whether it went: without a login it does not, and the reply never comes.
bool requestList(Reply reply);
/// The service's word on whether the card may be bought.
void checkPurchase(int cardId, Reply reply);
void collectOne(int cardId, Reply reply);
void collectAll(Reply reply);

/// The card's goods in the payment catalogue, or null.
const QvGoodItem* goodsOf(const nlohmann::json& card);
/// What the card is called: it is sold under a charge of its own, which bears its name.
std::string nameOf(const nlohmann::json& card);
/// In fen; -1 when the goods or its charge item is missing.
int priceInFen(const nlohmann::json& card);
/// In whole yuan, the remainder dropped; `kUnknownPrice` when the catalogue does not sell it.
int priceOf(const nlohmann::json& card);
/// "fgui/" and the picture that the service names, or empty when it names none that is a plain file name.
std::string pictureOf(const nlohmann::json& name);
/// Special goods are only counted; the others are mall goods.
bool isSpecialGoods(int goodsId);

/// How a screen fetches the mall goods of a gift: its own goods receipt for `count` units.
struct Grant {
    std::function<void(const GoldMall& goods, int count)> receipt;
};

/// Takes the service's ledger from a collect reply; false when the reply holds none.
bool takeLedger(const nlohmann::json& reply);
/// The value when it is an array, else an empty one.
const nlohmann::json& listOf(const nlohmann::json& value);
/// Grants a list of gifts {"gid", "num"} in order: special goods at once, mall goods through a goods receipt each,
/// once the service accepts it. A gift of id -1, or of goods that no table holds, grants nothing; the rest still do.
void grantGifts(const nlohmann::json& gifts, const Grant& grant);

}  // namespace month_cards
