#pragma once

#include <optional>

#include "service/Call.h"

namespace service {

/// The treasure hunt's market shares its path with the welfare funds, and answers for its own activity id.
std::optional<Reply> buyInTreasureMarket(Call& call);

/// The goods of the market that an order of its activity names, null when the order names none of them. Such goods are
/// sold for money under their "key", the charge goods whose price the order pays.
Json treasureMarketGoods(const Call& call, const Json& order);
/// Gives the account the goods of a paid order of the market; nothing for another order.
void grantTreasureMarketOrder(const Call& call, Account account, const Json& order);

}  // namespace service
