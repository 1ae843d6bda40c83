#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/Store.h"

// What the files of the store share of how its records lie in the database's rows. The store's callers read none of
// it: they go through `Store`.

namespace service {

class Database;

namespace rows {

inline constexpr const char* kDatabaseName = "service.db";

/// The value as a whole number that the service writes, none where it is of another kind or beyond one.
inline std::optional<int64_t> wholeNumber(const Json& value) {
    if (value.is_number_unsigned() && !std::in_range<int64_t>(value.get<uint64_t>())) return std::nullopt;
    return value.is_number_integer() ? std::optional(value.get<int64_t>()) : std::nullopt;
}

/// How many of the accounts in use lately the store remembers.
inline constexpr size_t kRecentTokens = 64;
/// The section that keeps them, so that a game which starts with the account it used before is known after a restart.
inline constexpr const char* kRecentTokensName = "recentTokens";

/// The tables of a new file, and how the service reads and writes it.
inline constexpr const char* kSchema[] = {
    // Another reader of the file, as a test opens beside the service, waits for the service's transaction to end.
    "PRAGMA busy_timeout = 2000",
    // Each transaction still comes whole or not at all; only the last ones may be lost when the machine fails.
    "PRAGMA synchronous = NORMAL",
    "PRAGMA journal_mode = WAL",
    // One transaction, so that a new file is made with one write.
    "BEGIN",
    "CREATE TABLE IF NOT EXISTS accounts (token TEXT PRIMARY KEY, data TEXT NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS sections (name TEXT PRIMARY KEY, data TEXT NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS members (section TEXT NOT NULL, key TEXT NOT NULL, data TEXT NOT NULL, "
    "PRIMARY KEY (section, key)) WITHOUT ROWID",
    // A settled order's payment is in its account's sums: it is read only when it is asked for by its id, or with
    // the others paid within a time (`paidAt`, of a settled order only).
    "CREATE TABLE IF NOT EXISTS orders (token TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, "
    "settled INTEGER NOT NULL DEFAULT 0, paidAt INTEGER, PRIMARY KEY (token, id)) WITHOUT ROWID",
    "COMMIT",
};
/// An older service's table of orders has no column that says which are settled: none of them is.
inline constexpr const char* kSettledColumn = "ALTER TABLE orders ADD COLUMN settled INTEGER NOT NULL DEFAULT 0";
/// Nor, a little later, when a settled order was paid: it is read from the rows once, as the column is added.
inline constexpr const char* kPaidAtColumn = "ALTER TABLE orders ADD COLUMN paidAt INTEGER";
inline constexpr const char* kPaidAtIndex =
    "CREATE INDEX IF NOT EXISTS settledOrdersByTime ON orders (token, paidAt) WHERE settled = 1";

/// The text of a section's own row, for a section that is an object: its members are rows of their own.
inline constexpr const char* kObjectText = "{}";
/// The member of an account whose entries are rows of their own.
inline constexpr const char* kOrders = "orders";
/// The member of an account that counts its rows of orders, open and settled: each order that the store adds counts
/// in the commit that writes its row, and each that it drops, so that the rows are held against the account's own
/// count as the folder opens, one by one.
inline constexpr const char* kOrderRows = "orderRows";
/// The member of an order that says when it was paid, in seconds.
inline constexpr const char* kPaidAt = "paidAt";

inline Json parsed(const std::string& text) {
    return Json::parse(text, nullptr, false);
}

/// The account's open orders as it holds them in memory; none when it has none. In StoreOrders.cpp.
const Json& ordersIn(const Json& account);

/// The order's time of payment as its row's column keeps it; empty, for none, when it has no such whole number. In
/// StoreOrders.cpp.
std::string paidAtOf(const Json& order);

/// Adds the column of the time of payment to an older file's orders, filled in for those that are settled, and the
/// index that finds them by it, all or nothing. In StoreTables.cpp.
bool addPaidAtColumn(Database& database);

/// The rows of a table; none when it is not there, as in a file that was copied without its log. In StoreTables.cpp.
size_t rowsOf(Database& database, const std::string& table);

/// The first table whose rows nothing else holds that the file lacks while it holds others; empty when it has them
/// all, or no table at all, as a file that a first start left before it made any. In StoreTables.cpp.
std::string lackingTable(Database& database);

/// Why a table whose rows nothing else holds is of another shape than the service keeps, naming it and what it lacks;
/// empty when none is. One whose rows are made again is dropped, to be made again as one that is gone. In
/// StoreTables.cpp.
std::string misshapenTable(Database& database, const std::filesystem::path& file);

/// The names of the files in `blobs/` under these keys. In StoreBlobs.cpp.
std::vector<std::string> fileNames(const std::vector<std::string>& keys);

/// What of the section of the devices' login tries is of another shape than the service writes it, naming the device;
/// empty when it all reads. A device's tries are a list of objects, or, as an older service kept one, an object. In
/// StoreLogins.cpp.
std::string misshapenLoginTries(const Json& section);

}  // namespace rows
}  // namespace service
