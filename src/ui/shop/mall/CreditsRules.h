#pragma once

#include <functional>
#include <string>

#include <json/value.h>

struct FormReply;
struct GoldMall;

/// The rules of a credits (ji fen) exchange that the mall and the activity screen share.
namespace credits {

/// How a screen reads the goods of an exchange's conditions.
struct ConditionRules {
    /// Goods 20000 to 29999 are named by the pay catalogue.
    bool namesChargeGoods = false;
    /// A goods that no mall row names still counts when bought; else it is passed over.
    bool countsUnnamed = false;
};

/// The player's count of a credits item; 0 when none is known.
int held(int goodsId);

/// Whether the player's purchases meet the entry's "condition1" (at least "conditionNum" of them bought) and
/// "condition2" (none of them bought). When not, `reason` names the goods that the player lacks or holds.
bool preconditionsHold(const Json::Value& entry, std::string& reason, ConditionRules rules);

/// Whether the fair of activity `acID` has begun by the device's clock; an activity that the list lacks has.
bool hasBegun(int acID);
/// Sends the exchange of an entry of activity `acID`, `times` over; before its fair begins, tells the player so and
/// sends nothing. `replied` hears of every reply; with `checksAccount`, a reply that the account check drops is not
/// heard of. An exchange that came to no yes is told first by the one rule of purchases.
void sendExchange(const Json::Value& entry, int times, int acID, bool checksAccount,
                  std::function<void(const FormReply&)> replied);
/// Whether the service made the exchange; any other reply `sendExchange` has told.
bool exchanged(const FormReply& reply);
/// Whether the exchange came to no word of the service's, which may have made it: the counts read again since show
/// what it did. A refusal of the service's made nothing, and the popup keeps the count that the player chose.
bool unheard(const FormReply& reply);
/// The word of an exchange that no word of the service's answered: its goods wait in the mall, or under the older menu
/// bar, which has no mall, in its Offers; each with its Collect All.
std::string unheardWord();
/// What an accepted exchange gives, with no screen needed: the ledger of the reply, then each produced goods that the
/// gold mall sells, `times` over, through `receive`; then a fresh copy of the credits and of the activity's exchanges.
void takeExchange(const FormReply& reply, const Json::Value& entry, int times, int acID,
                  const std::function<void(const GoldMall& goods, int count)>& receive);

}  // namespace credits
