#pragma once

#include <optional>

#include "state/HeldGrants.h"

// Only the check of the device's records reads this table, so a new row rebuilds that check alone, not every file
// that reaches the saves' grants.

/// A record that the device keeps of grants that it has applied, by its file or its setting, with the kind under
/// which a save names the grants; one whose grants no save needs to name says why.
struct GrantRecord {
    const char* record;
    std::optional<GrantKind> kind;
    const char* whyNotInTheSave = nullptr;
};

/// Every record of applied grants that the device keeps. The device loses its files apart from the saves, so a grant
/// that a save holds is known by the save: a new record of grants names its kind here, or why it needs none.
inline constexpr GrantRecord kGrantRecords[] = {
    {"owed_receipts.json", GrantKind::Receipt},
    {"owedReceipts", GrantKind::Receipt},
    {"washesHad", GrantKind::Wash},
    {"washesNotApplied", std::nullopt,
     "a wash that the game could not apply holds nothing of the game's; its price goes back to the account, which the "
     "service holds"},
    {"payments_to_confirm.json", std::nullopt,
     "a purchase is counted received in the save itself, by the counts of the goods received that each save keeps"},
    {"activity_orders.json", std::nullopt,
     "a payment under way, whose goods the purchases' counts of the save receive as they do a purchase's"},
    {"gift_completions.json", std::nullopt,
     "the exchange gift is the account's once, whatever playthrough holds it, and the service holds the word"},
    {"giftCompletions", std::nullopt,
     "the settings' copy of gift_completions.json, which holds what the file holds: the exchange gift is the "
     "account's once, whatever playthrough holds it"},
};
