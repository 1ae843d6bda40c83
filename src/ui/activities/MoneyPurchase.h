#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pay/QvGoodCharge.h"

class ScreenResponse;

/// The road of a real-money purchase of the activity screens (a daily task, a welfare fund): the real-name gate, the
/// minors' payment check, the payment dialog, and the goods once the result comes. The orders in flight are kept in
/// the writable folder, so a result that arrives after its screen has closed, or after a restart, still grants once.
namespace money_purchase {

/// Which flag of `PayResults.h` the purchase raises, and where its order goes.
enum class Buyer { DailyTask, WelfareFund };

struct Request {
    Buyer buyer = Buyer::DailyTask;
    int goldId = 0;     ///< The goods item of the payment catalogue.
    int activity = -1;  ///< The welfare activity and fund that travel with a fund's order; -1 for none.
    int fund = -1;
    std::string goods;  ///< What the screen sells, such as a fund; empty for the goods item itself.
};

/// The price of a catalogue item in fen; -1 when the item or its charge is missing.
int priceFen(const QvGoodItem& goods);
/// Starts the purchase. Nothing happens without the goods or the price.
void buy(const Request& request);
/// Completes the order that a successful result names, once: the goods item that it paid for, when it was one of the
/// buyer's. `reason` is the "change_reason" of "item_changed".
std::optional<int> complete(Buyer buyer, const ScreenResponse& result, const std::string& reason);
/// The orders of a buyer that wait for their result.
int waiting(Buyer buyer);
/// Reads the kept orders, so that the player hears of a damaged file of them as the activities open, not at his next
/// purchase in them.
void checkKept();

}  // namespace money_purchase
