#pragma once

#include "service/RecordShapes.h"

/// The records that the purchases' door keeps, which the features reach through its functions alone
/// (tools/service/Ledger.h): none of them names these.
namespace service {

/// The gold that the account holds and what it spent of it.
extern const Record kHeldGold, kSpentGold;
/// Its purchases, the goods that its receipts fetched, its special goods and the keys of its purchases.
extern const Record kPurchaseCounts, kReceivedGoods, kSpecialGoods, kPurchaseKeys;
/// Its orders held in memory, the count of its orders' rows and the sums of its settled orders.
extern const Record kOrdersHeld, kOrderRowCount, kPaidOrderSums;

}  // namespace service
