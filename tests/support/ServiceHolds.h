#pragma once

#include <cstdint>

namespace service {
class Service;
}

/// What the service's ledger holds for the player, beside the game's own copy that a test compares with it.
namespace support {

/// The yuanbao of the account that the game is logged in with.
int64_t serviceGold(service::Service& service);

/// What the service still owes that account of goods `goldId`: its units and its pieces, the account's own and its
/// playthroughs'.
int64_t owedOf(service::Service& service, int goldId);

/// What the service still owes of every goods, units and pieces summed, the account's own and its playthroughs': to the
/// account that the game is logged in with, or, where no game has logged in here, to every account.
int64_t stillOwed(service::Service& service);

}  // namespace support
