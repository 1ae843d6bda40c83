#pragma once

#include "net/GoodsReceipt.h"

/// Goods receipts of rewards that the service has already booked. One whose answer never came (no network, a damaged
/// reply) is kept in the writable folder and sent again at the next `resendOwedReceipts`, until the service answers;
/// so a claim's goods are granted on a later answer and never lost. A refusal drops it: the service owes nothing.
namespace owed_receipts {

/// Sends the receipt; `done` is as `GoodsReceipt::send`'s.
void send(const GoodsReceipt& receipt, std::function<void(bool granted)> done = {});
/// Sends every kept receipt again.
void resend();
/// How many receipts wait.
int waiting();

}  // namespace owed_receipts
