#pragma once

#include <string>

#include "service/Call.h"

/// What the features that sell or give something share.
namespace service {

inline constexpr int kStartingGold = 500;
/// Goods from this id on are only counted; the game keeps the others in its saves.
inline constexpr int kFirstSpecialGoods = 100001;

/// The rows of the game's "json/<name>.json"; none when it is missing.
Json table(const Call& call, const std::string& name);
/// Null when there is no such row.
Json findRow(const Json& rows, const std::string& key, const Json& value);
/// A table's "2025-01-01 00:00:00", which is China time, as seconds since the epoch; 0 when it does not read.
int64_t chinaTimeSeconds(const std::string& text);

/// The account of a form made with the player's three fields, once its "validateCode" is checked.
Json& checkedPlayer(const Call& call);
/// The same for a form that begins with "qvid".
Json& checkedBuyer(const Call& call);

int64_t goldOf(const Json& account);
void addGold(Json& account, int64_t amount);
int purchasesOf(const Json& account, int goldId);
void addPurchase(Json& account, int goldId, int count = 1);
/// Goods that a reward of the service gives and the game then fetches with a goods receipt ("/checkItem").
void oweGoods(Json& account, int goldId, int count);
/// Units that the game has had of its purchases of the goods, through a receipt or the reply that sold them.
void addReceivedGoods(Json& account, int goldId, int64_t count);
/// What a receipt may still fetch: the units owed, and those bought and not yet received.
int64_t goodsLeftOf(const Json& account, int goldId);
/// A receipt for `count` units: all of them or none, the owed ones first. The game's own count of what it received
/// plays no part; false when fewer are left, or `count` is below one.
bool receiveGoods(Json& account, int goldId, int64_t count);
int64_t specialGoodsOf(const Json& account, int goldId);
void addSpecialGoods(Json& account, int goldId, int64_t count);
/// Tells the game that its copy of the ledger is out of date.
void touchLedger(Json& account);

/// The purchase ledger as the game reads it: a reply's "saveinfo".
Json ledgerOf(const Call& call);

/// The id by which other players know the account; given on first use, and never changed.
int64_t playerIdOf(Store& store, Json& account);

/// {"code": 1} with these members.
Json accepted(Json members = Json::object());
Json declined(const std::string& message);

}  // namespace service
