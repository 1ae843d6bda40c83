/*
 * Gives the history's gold as text, or an empty text without a ledger or while `knowsGold` is
 * false.
 */
#include "pay/Purse.h"

#include "data/ChessData.h"
#include "pay/QvAccountBuy.h"
#include "state/History.h"

namespace purse {

std::string goldText() {
    const bool known = qvData->accountBuy && qvData->accountBuy->knowsGold();
    return known ? std::to_string(history->GetGold()) : std::string();
}

}  // namespace purse
