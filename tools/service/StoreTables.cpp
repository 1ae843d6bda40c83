#include "service/StoreRows.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "service/Database.h"

namespace fs = std::filesystem;

namespace service::rows {

namespace {

/// The tables that every service's database has held from the first: one that lacks any of them lost it, and what it
/// held would be served as if it had never been.
constexpr const char* kFirstTables[] = {"accounts", "sections", "members"};
/// The orders came later: an older service kept them in the accounts' rows, and a file of its time has no table of
/// them, nor any of the tables that came after them. One that holds any of these lost its orders.
constexpr const char* kOrdersTable = "orders";
constexpr const char* kTablesAfterOrders[] = {"accountMembers", "accountNames", "standings", "standingRule", "files"};
// The others are made again from the accounts' rows and the folder's files as the file opens: the rows kept beside
// the accounts (`AccountIndex`) and the record of the files (`KeptFiles`).

/// A table that the service keeps, with the columns that it reads of it, the first `keys` of them its primary key.
struct TableShape {
    const char* name;
    std::array<const char*, 5> columns;
    size_t keys;
    /// Its rows are made again from the accounts' rows and the folder's files as the file opens (`AccountIndex`,
    /// `KeptFiles`): one of another shape is dropped and made again, as one that is gone.
    bool madeAgain;
};
/// Every table of the database. One of another shape, as one made again by hand with a column left out, would fail
/// each statement that reads what it lacks, in SQLite's words and at whatever call first reads it, or, keyed
/// otherwise, keep two rows where the service keeps one.
constexpr TableShape kTableShapes[] = {
    {"accounts", {"token", "data"}, 1, false},
    {"sections", {"name", "data"}, 1, false},
    {"members", {"section", "key", "data"}, 2, false},
    // An older file's has no columns of the settled orders yet: they are added to it.
    {"orders", {"token", "id", "data"}, 2, false},
    {"accountMembers", {"member", "token", "number"}, 2, true},
    {"accountNames", {"member", "name", "token"}, 3, true},
    {"standings", {"board", "token", "score", "at", "place"}, 2, true},
    {"standingRule", {"version"}, 0, true},
    {"files", {"name", "state"}, 1, true},
};

std::optional<std::string> shapeLackOf(Database& database, const TableShape& table) {
    std::set<std::string> columns;
    std::map<int, std::string> keyed;
    if (!database.run(fmt::format("PRAGMA table_info({})", table.name), {}, [&](const Database::Row& column) {
            columns.insert(column[1]);
            if (const int at = std::atoi(column[5].c_str()); at > 0) keyed[at] = column[1];
        }))
        return std::nullopt;
    if (columns.empty()) return std::string();
    std::vector<std::string> keys, wanted;
    for (const char* column : table.columns)
        if (column && !columns.contains(column))
            return fmt::format("has no column {}, which the service reads", column);
    for (const auto& [at, column] : keyed) keys.push_back(column);
    for (size_t at = 0; at < table.keys; ++at) wanted.push_back(table.columns[at]);
    if (keys != wanted)
        return wanted.empty() ? fmt::format("is keyed by {}, which the service never keys it by", fmt::join(keys, ", "))
                              : fmt::format(
                                    "is not keyed by {} alone, as the service keys it, and may hold two rows "
                                    "where it keeps one",
                                    fmt::join(wanted, ", "));
    return std::string();
}

}  // namespace

bool addPaidAtColumn(Database& database) {
    struct Settled {
        std::string token, id, paidAt;
    };
    std::vector<Settled> settled;
    bool done = database.run("BEGIN IMMEDIATE") && database.run(kPaidAtColumn) &&
                database.run("SELECT token, id, data FROM orders WHERE settled = 1", {}, [&](const Database::Row& row) {
                    settled.push_back({row[0], row[1], paidAtOf(parsed(row[2]))});
                });
    for (auto order = settled.begin(); done && order != settled.end(); ++order)
        done = database.run("UPDATE orders SET paidAt = NULLIF(?, '') WHERE token = ? AND id = ?",
                            {order->paidAt, order->token, order->id});
    if (done && database.run(kPaidAtIndex) && database.run("COMMIT")) return true;
    database.run("ROLLBACK");
    return false;
}

size_t rowsOf(Database& database, const std::string& table) {
    bool exists = false;
    database.run("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {table},
                 [&](const Database::Row&) { exists = true; });
    size_t rows = 0;
    if (exists)
        database.run("SELECT count(*) FROM " + table, {},
                     [&](const Database::Row& row) { rows = std::strtoull(row[0].c_str(), nullptr, 10); });
    return rows;
}

std::string lackingTable(Database& database) {
    std::set<std::string> tables;
    database.run("SELECT name FROM sqlite_master WHERE type = 'table'", {},
                 [&](const Database::Row& row) { tables.insert(row[0]); });
    if (tables.empty()) return {};
    for (const char* table : kFirstTables)
        if (!tables.contains(table)) return table;
    if (!tables.contains(kOrdersTable) &&
        std::ranges::any_of(kTablesAfterOrders, [&](const char* later) { return tables.contains(later); }))
        return kOrdersTable;
    return {};
}

std::string misshapenTable(Database& database, const fs::path& file) {
    for (const TableShape& table : kTableShapes) {
        const std::optional<std::string> lack = shapeLackOf(database, table);
        if (!lack) return fmt::format("cannot read {}: {}", file.string(), database.error());
        if (lack->empty()) continue;
        if (!table.madeAgain)
            return fmt::format(
                "{}'s table {} {}: it is of another shape than any service made, and what it holds cannot be "
                "served; put back a whole copy of the folder",
                file.string(), table.name, *lack);
        if (!database.run(fmt::format("DROP TABLE {}", table.name)))
            return fmt::format("cannot use {}: {}", file.string(), database.error());
        fmt::print(stderr, "[service] {}'s table {} {}: it is made again\n", file.string(), table.name, *lack);
    }
    return {};
}

}  // namespace service::rows
