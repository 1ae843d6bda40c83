#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/Endpoint.h"
#include "data/codes/GoldId.h"
#include "net/HttpManager.h"

struct ActGoodsElem;

/// What the treasure hunt's pages share: the event's requests, the goods that their replies grant, and pictures.
namespace treasure_hunt {

using GoldId::kGold;

/// A signed request of the hunt's services, a purchase or an exchange named by a key of its own
/// (`HttpManager::Posting`).
void post(Endpoint endpoint, nlohmann::json body, const std::string& checkText, HttpManager::JsonCallback onReply,
          HttpManager::Posting posting = HttpManager::Posting::Plain);
/// True for a success; otherwise the player hears why, in the service's words or the network's.
bool answered(const ServiceReply& reply);
/// The goods of a claim or a purchase, summed by goods id, which the service has booked: the gold goes straight to the
/// player, the got-goods popup shows them, the special goods join their counts and the mall's goods, which the service
/// owes until their receipts fetch them, come by a kept receipt each, so that a claim whose answer was lost loses none;
/// the pay records and credits are fetched again. Needs no screen.
std::map<int, int> takeOwedGoods(const nlohmann::json& goods);
/// The same for the market's goods of an order paid in money, which the service leaves to the game: the bag takes
/// them all, received against the purchases' ledger.
std::map<int, int> takePaidGoods(const nlohmann::json& goods);
/// True for the yes of a purchase or an exchange; otherwise the player hears why by the one rule of purchases
/// (`online::sayOwingPurchaseUnheard`, `unheard` its word that it may have gone through), and `reread` runs once the
/// purse has been read again.
bool bought(const ServiceReply& reply, std::function<void()> reread, const std::string& unheard = {});
/// Takes the price of `count` of the goods from the gold or from the special goods, and counts them bought.
void payFor(ActGoodsElem& goods, int count);
/// The picture of a goods id, or the default one.
std::string goodsPicture(int goldId);

}  // namespace treasure_hunt
