#include "service/Store.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <utility>

#include "service/Database.h"
#include "service/Digests.h"
#include "service/KeptFiles.h"

namespace fs = std::filesystem;

namespace service {
namespace {

constexpr const char* kDatabaseName = "service.db";
/// What an older service kept in one document, rewritten whole at each change. It is read once into a new database
/// and then renamed, so that it is never read again.
constexpr const char* kStateFileName = "state.json";
constexpr const char* kImportedStateFileName = "state.json.imported";
constexpr size_t kRecentTokens = 64;
/// The section that keeps them, so that a game which starts with the account it used before is known after a restart.
constexpr const char* kRecentTokensName = "recentTokens";

constexpr const char* kSchema[] = {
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
constexpr const char* kSettledColumn = "ALTER TABLE orders ADD COLUMN settled INTEGER NOT NULL DEFAULT 0";
/// Nor, a little later, when a settled order was paid: it is read from the rows once, as the column is added.
constexpr const char* kPaidAtColumn = "ALTER TABLE orders ADD COLUMN paidAt INTEGER";
constexpr const char* kPaidAtIndex =
    "CREATE INDEX IF NOT EXISTS settledOrdersByTime ON orders (token, paidAt) WHERE settled = 1";

constexpr const char* kObjectText = "{}";
/// The member of an account whose entries are rows of their own.
constexpr const char* kOrders = "orders";
/// The member of an account that counts its rows of orders, open and settled: each order that the store adds counts
/// in the commit that writes its row, and each that it drops, so that the rows are held against the account's own
/// count as the folder opens, one by one.
constexpr const char* kOrderRows = "orderRows";
/// The member of an order that says when it was paid, in seconds.
constexpr const char* kPaidAt = "paidAt";

/// The account's row: all of it but its orders.
std::string accountText(const Json& account) {
    if (!account.is_object() || !account.contains(kOrders)) return toText(account);
    std::string text = "{";
    for (const auto& [name, value] : account.items()) {
        if (name == kOrders) continue;
        if (text.size() > 1) text += ',';
        text += toText(Json(name)) + ':' + toText(value);
    }
    return text + '}';
}

const Json& ordersIn(const Json& account) {
    static const Json none = Json::object();
    const auto found = account.is_object() ? account.find(kOrders) : account.end();
    return found != account.end() && found->is_object() ? *found : none;
}

bool replaceFile(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const fs::path temporary = fs::path(file) += ".tmp";
    std::ofstream stream(temporary, std::ios::binary);
    stream << bytes;
    stream.close();
    if (stream) fs::rename(temporary, file, error);
    return stream && !error;
}

Json parsed(const std::string& text) {
    return Json::parse(text, nullptr, false);
}

std::optional<int64_t> wholeNumber(const Json& value) {
    if (value.is_number_unsigned() && !std::in_range<int64_t>(value.get<uint64_t>())) return std::nullopt;
    return value.is_number_integer() ? std::optional(value.get<int64_t>()) : std::nullopt;
}

/// The order's time of payment as its row's column keeps it; empty, for none, when it has no such whole number.
std::string paidAtOf(const Json& order) {
    const auto found = order.is_object() ? order.find(kPaidAt) : order.end();
    return found != order.end() && found->is_number_integer() ? std::to_string(found->get<int64_t>()) : std::string();
}

/// Adds the column of the time of payment to an older file's orders, filled in for those that are settled, and the
/// index that finds them by it, all or nothing.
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

/// The rows of a table; none when it is not there, as in a file that was copied without its log.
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

/// The tables that every service's database has held from the first: one that lacks any of them lost it, and what it
/// held would be served as if it had never been.
constexpr const char* kFirstTables[] = {"accounts", "sections", "members"};
/// The orders came later: an older service kept them in the accounts' rows, and a file of its time has no table of
/// them, nor any of the tables that came after them. One that holds any of these lost its orders.
constexpr const char* kOrdersTable = "orders";
constexpr const char* kTablesAfterOrders[] = {"accountMembers", "accountNames", "standings", "standingRule", "files"};
// The others are made again from the accounts' rows and the folder's files as the file opens: the rows kept beside
// the accounts (`AccountIndex`) and the record of the files (`KeptFiles`).

/// The first table whose rows nothing else holds that the file lacks while it holds others; empty when it has them
/// all, or no table at all, as a file that a first start left before it made any.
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

/// What the table lacks of its shape; empty when it has it all, or is not there, and none when it cannot be read.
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

/// Why a table whose rows nothing else holds is of another shape than the service keeps, naming it and what it lacks;
/// empty when none is. One whose rows are made again is dropped, to be made again as one that is gone.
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

/// The names of the files in `blobs/` under these keys.
std::vector<std::string> fileNames(const std::vector<std::string>& keys) {
    std::vector<std::string> names;
    for (const std::string& key : keys)
        if (!key.empty()) names.push_back(sha256(key));
    return names;
}

}  // namespace

std::optional<std::string> readFile(const fs::path& file) {
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::string toText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

/// The room that a database needs to start: its log and the map of its log, and the first calls' pages.
constexpr size_t kRoomToStart = 1 << 20;

/// Why the database failed, told as the lack of room that it was when the folder takes no more bytes: SQLite says only
/// that it cannot read a file whose log it cannot make.
std::string withRoom(const fs::path& folder, std::string why) {
    const fs::path probe = folder / ".qvgame-room";
    const int file = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int error = file < 0 ? errno : 0;
    if (file >= 0) {
        const std::string bytes(kRoomToStart, '\0');
        for (size_t written = 0; error == 0 && written < bytes.size();) {
            const ssize_t now = ::write(file, bytes.data() + written, bytes.size() - written);
            if (now < 0) error = errno;
            written += now > 0 ? static_cast<size_t>(now) : 0;
        }
        if (error == 0 && ::fsync(file) != 0) error = errno;
        ::close(file);
        ::unlink(probe.c_str());
    }
    std::error_code unknown;
    const uintmax_t left = fs::space(folder, unknown).available;
    if (error == ENOSPC || error == EDQUOT)
        return fmt::format("the disk that holds {} is full ({} KiB free): free some room on it and start again ({})",
                           folder.string(), unknown ? 0 : left >> 10, why);
    if (error == EFBIG)
        return fmt::format(
            "{} takes no file of {} KiB, as this process may write no file that large: lift its limit "
            "on the size of files and start again ({})",
            folder.string(), kRoomToStart >> 10, why);
    return why;
}

/// A file that the service keeps beside its database: a file of an account, or what an older service kept.
bool holdsKeptFiles(const fs::path& folder) {
    std::error_code ignored;
    for (const char* name : {kImportedStateFileName, "service.db-wal"})
        if (fs::is_regular_file(folder / name, ignored) && fs::file_size(folder / name, ignored) > 0) return true;
    for (auto file = fs::recursive_directory_iterator(folder / "blobs", ignored);
         !ignored && file != fs::recursive_directory_iterator(); file.increment(ignored))
        if (file->is_regular_file(ignored)) return true;
    return false;
}

}  // namespace

Store::Store(fs::path folder, Settle settle, AccountIndex::Rule rule, NameOrders nameOrders)
    : folder_(std::move(folder)),
      settle_(std::move(settle)),
      nameOrders_(std::move(nameOrders)),
      index_(std::move(rule)) {
    open();
    opened_ = true;
}

void Store::open() {
    // Before anything is read: a second service on the folder would answer from rows that the first changes after,
    // and what either acknowledged could be written over by the other.
    const FolderLock::Taken taken = hold_.take(folder_.string());
    if (taken == FolderLock::Taken::CannotLock)
        fmt::print(stderr, "[service] {} cannot be locked: another service may use it too\n", folder_.string());
    if (taken == FolderLock::Taken::InUse)
        return refuse(hold_.holder()
                          ? fmt::format("{} is in use by another service, process {}", folder_.string(), hold_.holder())
                          : fmt::format("{} is in use by another service", folder_.string()));
    std::error_code error;
    const fs::path file = folder_ / kDatabaseName;
    const bool exists = fs::exists(file, error);
    if (exists && !fs::is_regular_file(file, error)) return refuse(file.string() + " is no file");
    const bool isNew = !exists || fs::file_size(file, error) == 0;
    // A database that is gone, or empty, beside the files of its accounts was lost: a new one in its place would give
    // their numbers and their saves' names to new accounts.
    if (isNew && !fs::exists(folder_ / kStateFileName, error) && holdsKeptFiles(folder_))
        return refuse(
            fmt::format("{} is {} while {} holds what its accounts kept; put it back, or move the folder's "
                        "files away to start with no accounts",
                        file.string(), exists ? "empty" : "missing", folder_.string()));
    database_ = std::make_unique<Database>(file);
    if (!database_->isOpen())
        return refuse(withRoom(folder_, fmt::format("cannot open {}: {}", file.string(), database_->error())));
    // A file cut short, overwritten or of another kind is read whole once, so that no later call stumbles on it.
    std::string checked;
    if (!isNew && !database_->run("PRAGMA quick_check", {}, [&](const Database::Row& row) {
            if (checked.empty()) checked = row.empty() ? "" : row[0];
        }))
        return refuse(withRoom(folder_, fmt::format("cannot read {}: {}", file.string(), database_->error())));
    if (!isNew && checked != "ok") return refuse(fmt::format("cannot read {}: {}", file.string(), checked));
    // Before anything is written to it: a file copied without its log, or put back from an older copy, lacks
    // accounts whose files its folder holds, and is left as it is for whoever mends it.
    // Read before the record of the files is made in a file that lacks it.
    const std::string lacking = isNew ? std::string() : lackingTable(*database_);
    if (std::string misshapen = isNew ? std::string() : misshapenTable(*database_, file); !misshapen.empty())
        return refuse(withRoom(folder_, std::move(misshapen)));
    // A new file gets its own tables first, in one write, so that a first start cut short by the disk leaves it
    // with all of them or none.
    bool made = true, hasSettled = false, hasPaidAt = false;
    const auto makeTables = [&] {
        for (const char* statement : kSchema)
            if (!(made = database_->run(statement))) break;
    };
    if (isNew) makeTables();
    if (!made) return refuse(withRoom(folder_, fmt::format("cannot use {}: {}", file.string(), database_->error())));
    files_ = std::make_unique<KeptFiles>(*database_, folder_ / "blobs");
    const bool importsState = isNew && fs::exists(folder_ / kStateFileName, error);
    if (std::string older = files_->open(importsState ? 1 : rowsOf(*database_, "accounts"), file); !older.empty())
        return refuse(withRoom(folder_, std::move(older)));
    if (!lacking.empty())
        return refuse(
            fmt::format("{} has no table {}, which every service's database holds: it was dropped, and what "
                        "it held is lost to this file; put back a whole copy of the folder",
                        file.string(), lacking));
    if (!isNew) makeTables();
    if (made)
        made = database_->run("PRAGMA table_info(orders)", {}, [&](const Database::Row& column) {
            hasSettled |= column[1] == "settled";
            hasPaidAt |= column[1] == kPaidAt;
        });
    if (made && !hasSettled) made = database_->run(kSettledColumn);
    if (made) made = hasPaidAt ? database_->run(kPaidAtIndex) : addPaidAtColumn(*database_);
    if (made) made = index_.open(*database_);
    if (!made) return refuse(withRoom(folder_, fmt::format("cannot use {}: {}", file.string(), database_->error())));
    if (isNew)
        importStateFile();
    else if (std::string why = load(); !why.empty())
        return refuse(withRoom(folder_, std::move(why)));
    if (!index_.countPlaces())
        return refuse(withRoom(folder_, fmt::format("cannot read {}: {}", file.string(), database_->error())));
    letIdleAccountsGo();
}

void Store::refuse(std::string why) {
    fault_ = std::move(why);
    fmt::print(stderr, "[service] {}\n", fault_);
    files_.reset();
    index_.close();
    database_.reset();
    allHeld_ = true;
}

Store::~Store() {
    checkpoint();
}

void Store::checkpoint() {
    if (database_ && !database_->run("PRAGMA wal_checkpoint(TRUNCATE)", {}, [](const Database::Row&) {}))
        fmt::print(stderr, "[service] {}\n", database_->error());
}

namespace {

/// What of the section of the devices' login tries is of another shape than the service writes it, naming the device;
/// empty when it all reads. A device's tries are a list of objects, or, as an older service kept one, an object.
std::string misshapenLoginTries(const Json& section) {
    if (section.is_null()) return {};
    if (!section.is_object()) return "no object of devices";
    const auto isTry = [](const Json& made) {
        return made.is_object() && made.value("try", Json()).is_string() && made.value("number", Json()).is_string() &&
               made.value("made", Json()).is_number_integer();
    };
    for (const auto& [device, tries] : section.items())
        if (!(tries.is_array() ? std::ranges::all_of(tries, isTry) : isTry(tries)))
            return fmt::format("{} for the device {}", toText(tries), device);
    return {};
}

/// A row of `table` that is no JSON object, as one cut short or written by hand: what it held is lost to every call.
std::string unreadableRow(const fs::path& file, const char* table, const std::string& row) {
    return fmt::format(
        "{}'s table {} holds {}, which is no JSON object: mend it or put back a whole copy of the folder",
        file.string(), table, row);
}

}  // namespace

std::string Store::load() {
    const fs::path file = folder_ / kDatabaseName;
    const auto unreadable = [&] { return fmt::format("cannot read {}: {}", file.string(), database_->error()); };
    std::vector<std::string> ordersInRow;
    std::string damage;
    bool countedAnew = false;
    const auto noteDamage = [&](const char* table, const std::string& row) {
        if (damage.empty()) damage = unreadableRow(file, table, row);
    };
    if (!database_->run("SELECT token, data FROM accounts", {}, [&](const Database::Row& row) {
            Json account = parsed(row[1]);
            if (!account.is_object()) noteUnreadable(row[0]);
            noteRead(row[0], account);
            index_.count(row[0], nullptr, &writtenIndexed_[row[0]]);
            ++accountRows_;
            if (account.is_object()) {
                if (account.contains(kOrders)) ordersInRow.push_back(row[0]);
                accounts_[row[0]] = std::move(account);
                noteHeld(row[0]);
            }
            writtenAccounts_[row[0]] = row[1];
        }))
        return unreadable();
    allHeld_ = true;
    if (!database_->run("SELECT token, id, data FROM orders WHERE settled = 0", {}, [&](const Database::Row& row) {
            const auto account = accounts_.find(row[0]);
            if (Json value = parsed(row[2]); !value.is_object())
                noteDamage("orders", fmt::format("the order {} of the account {}", row[1], row[0]));
            else if (account != accounts_.end())
                (*account)[kOrders][row[1]] = std::move(value);
            writtenOrders_[row[0]][row[1]] = row[2];
        }))
        return unreadable();
    // The settled ones are read by their ids alone, so that the start costs no more with the orders paid: each
    // account's are counted, and a row that is not the text of an object, as one cut short, is named.
    std::map<std::string, int64_t> settledRows;
    if (!database_->run("SELECT token, count(*) FROM orders WHERE settled = 1 GROUP BY token", {},
                        [&](const Database::Row& row) { settledRows[row[0]] = std::stoll(row[1]); }) ||
        !database_->run("SELECT token, id FROM orders WHERE settled = 1 AND data NOT LIKE '{%}' LIMIT 1", {},
                        [&](const Database::Row& row) {
                            noteDamage("orders", fmt::format("the paid order {} of the account {}", row[1], row[0]));
                        }))
        return unreadable();
    if (!database_->run("SELECT name, data FROM sections", {}, [&](const Database::Row& row) {
            if (Json value = parsed(row[1]); !value.is_discarded())
                document_[row[0]] = std::move(value);
            else
                noteDamage("sections", fmt::format("the section {}", row[0]));
            writtenSections_[row[0]] = row[1];
        }))
        return unreadable();
    for (const Json& token : peek(kRecentTokensName))
        if (token.is_string() && recentTokens_.size() < kRecentTokens)
            recentTokens_.push_back(token.get<std::string>());
    if (!database_->run("SELECT section, key, data FROM members", {}, [&](const Database::Row& row) {
            const auto section = document_.find(row[0]);
            if (Json value = parsed(row[2]); value.is_discarded())
                noteDamage("members", fmt::format("the member {} of the section {}", row[1], row[0]));
            else if (section != document_.end() && section->is_object())
                (*section)[row[1]] = std::move(value);
            writtenMembers_[row[0]][row[1]] = row[2];
        }))
        return unreadable();
    if (!damage.empty()) return damage;
    if (std::string lost = disagreement(settledRows); !lost.empty()) return lost;
    countedAnew |= makeAgainWhatIsHeldElsewhere();
    // An account of an older service counts its rows of orders from now on, as the folder holds them.
    for (auto& [token, account] : accounts_.items()) {
        const auto settled = settledRows.find(token);
        const int64_t rows =
            static_cast<int64_t>(ordersIn(account).size()) + (settled != settledRows.end() ? settled->second : 0);
        if (rows == 0 || account.contains(kOrderRows)) continue;
        account[kOrderRows] = rows;
        touchedAccounts_.insert(token);
        countedAnew = true;
    }
    // An older service kept the orders in the account's row: they move to rows of their own. It kept the paid ones
    // in memory too, and summed them at each call: they are settled now, once.
    for (const std::string& token : ordersInRow) touchedAccounts_.insert(token);
    allOrdersOf_ = {ordersInRow.begin(), ordersInRow.end()};
    if (settle_)
        for (const auto& [token, orders] : writtenOrders_)
            if (accounts_.contains(token)) allOrdersOf_.insert(token);
    if (!index_.mend(writtenIndexed_, unreadable_) || !index_.countKeysBesideRows(accounts_)) return unreadable();
    if (allOrdersOf_.empty() && !countedAnew) return {};
    if (!commit()) fmt::print(stderr, "[service] cannot settle the orders that the data folder holds\n");
    return {};
}

std::string Store::disagreement(const std::map<std::string, int64_t>& settledRows) const {
    const fs::path file = folder_ / kDatabaseName;
    const auto lost = [&](const char* table, const std::string& what) {
        return fmt::format(
            "{}'s table {} lacks {}, as when it is emptied or cut short, and what it held is lost to "
            "this file: put back a whole copy of the folder",
            file.string(), table, what);
    };
    // The members of a section whose own row is gone would be read as none.
    std::vector<std::string> orphans;
    for (const auto& [name, members] : writtenMembers_)
        if (!writtenSections_.contains(name)) orphans.push_back(name);
    if (!orphans.empty())
        return lost("sections", fmt::format("the rows of {} sections whose members it holds ({})", orphans.size(),
                                            fmt::join(orphans, ", ")));
    // A number whose account is gone would make another in its place.
    std::set<std::string> booked;
    size_t unbooked = 0;
    std::string example;
    for (const char* book : {kVisitorBook, kPhoneBook})
        if (const auto members = writtenMembers_.find(book); members != writtenMembers_.end())
            for (const auto& [number, ignored] : members->second) {
                const Json& token = peekEntry(book, number);
                if (!token.is_string()) continue;
                booked.insert(token.get<std::string>());
                if (!writtenAccounts_.contains(token.get<std::string>()) && ++unbooked == 1)
                    example = fmt::format("{} of {}", number, book);
            }
    if (unbooked > 0)
        return lost("accounts",
                    fmt::format("{} accounts that the logins' numbers lead to, the account of {} among them", unbooked,
                                example));
    // Two sections that hold one pair each the other way round must agree where both hold it: a member changed by
    // hand would be made again into the other, and its device turned away as another's.
    for (const HeldElsewhere& held : kHeldElsewhere) {
        if (!held.mirror) continue;
        const Json& members = peek(held.section);
        // No member of such a pair is ever let go, and its section is written with the first: both emptied leave
        // nothing to make either again from, and every device that has an id would be told that it is another's.
        const auto holdsNone = [&](const char* section) {
            const Json& kept = peek(section);
            return !kept.is_object() || kept.empty();
        };
        if (writtenSections_.contains(held.section) && holdsNone(held.section) && holdsNone(held.mirror))
            return lost("members", fmt::format("every member of the sections {} and {}, which hold each other's pairs",
                                               held.section, held.mirror));
        if (!members.is_object()) continue;
        for (const auto& [key, value] : members.items()) {
            if (!value.is_string()) continue;
            const Json& back = peekEntry(held.mirror, value.get<std::string>());
            if (back.is_string() && back != key)
                return fmt::format(
                    "{}'s section {} has {} lead to {}, where its section {} has {} lead to {}: one of "
                    "them was changed, and the folder cannot tell which; put back a whole copy of it",
                    file.string(), held.section, key, value.get<std::string>(), held.mirror, value.get<std::string>(),
                    back.get<std::string>());
        }
    }
    if (std::string misshapen = misshapenLoginTries(peek(kLoginTries)); !misshapen.empty())
        return fmt::format(
            "{}'s section {} holds {}, which the service never writes: mend it or put back a whole copy "
            "of the folder",
            file.string(), kLoginTries, misshapen);
    std::set<std::string> ordered;
    for (const auto& [token, orders] : writtenOrders_) ordered.insert(token);
    for (const auto& [token, count] : settledRows) ordered.insert(token);
    for (const std::string& token : ordered)
        if (!writtenAccounts_.contains(token))
            return lost("accounts", fmt::format("the account {}, whose orders it holds", token));
    // A visitor's account whose number is gone would be served to its player as a new one.
    size_t nameless = 0;
    for (const auto& [token, account] : accounts_.items())
        if (account.contains(kVisitorDevice) && !booked.contains(token) && ++nameless == 1) example = token;
    if (nameless > 0)
        return lost(writtenSections_.contains(kVisitorBook) ? "members" : "sections",
                    fmt::format("the visitors' numbers of {} accounts, the account {} among them", nameless, example));
    for (const auto& [token, account] : accounts_.items()) {
        const auto settled = settledRows.find(token);
        const int64_t settledKept = settled != settledRows.end() ? settled->second : 0;
        // The open ones are in the account by now, with those that an older service kept in the account's row.
        const auto openKept = static_cast<int64_t>(ordersIn(account).size());
        // Every order that the account holds is counted in its row: one lost, open or paid, is missed, whichever.
        if (const Json& counted = account.value(kOrderRows, Json());
            counted.is_number_integer() && settledKept + openKept < counted.get<int64_t>())
            return lost("orders",
                        fmt::format("orders of the account {}, whose row counts {} of them, where it holds {}", token,
                                    counted.get<int64_t>(), settledKept + openKept));
        if (!nameOrders_) continue;
        const OrdersNamed named = nameOrders_(account);
        if (settledKept < named.settled || (named.made > 0 && settledKept + openKept == 0))
            return lost("orders", fmt::format("orders of the account {}, which made {} and was paid for {}, where it "
                                              "holds {}",
                                              token, named.made, named.settled, settledKept + openKept));
    }
    return {};
}

bool Store::makeAgainWhatIsHeldElsewhere() {
    bool madeAny = makeAgainTheLoginTries();
    for (const HeldElsewhere& held : kHeldElsewhere) {
        // What leads to each member that the section should hold: the key of the member, and what it names.
        std::vector<std::pair<std::string, std::string>> leads;
        if (held.mirror) {
            if (const Json& other = peek(held.mirror); other.is_object())
                for (const auto& [key, value] : other.items())
                    if (value.is_string()) leads.emplace_back(value.get<std::string>(), key);
        } else {
            // The latest made of the accounts that hold the same text, as the last that its device came into.
            std::map<std::string, std::pair<int64_t, std::string>> latest;
            for (const auto& [token, account] : accounts_.items())
                if (const Json& named = account.value(held.byAccountMember, Json()); named.is_string()) {
                    auto [at, first] = latest.try_emplace(named.get<std::string>(), -1, token);
                    if (const int64_t made = account.value("createTime", int64_t{0}); made > at->second.first)
                        at->second = {made, token};
                }
            for (const auto& [key, account] : latest) leads.emplace_back(key, account.second);
        }
        size_t madeAgain = 0;
        for (const auto& [key, value] : leads)
            if (peekEntry(held.section, key).is_null()) {
                entry(held.section, key) = value;
                ++madeAgain;
            }
        if (madeAgain == 0) continue;
        madeAny = true;
        fmt::print(stderr, "[service] {}'s section {} lacked {} members that {}: they are made again from it\n",
                   (folder_ / kDatabaseName).string(), held.section, madeAgain,
                   held.mirror ? fmt::format("the section {} holds", held.mirror)
                               : fmt::format("the accounts name by their {}", held.byAccountMember));
    }
    return madeAny;
}

bool Store::makeAgainTheLoginTries() {
    std::map<std::string, std::string> numbers;  // of the visitors' accounts, by token
    if (const Json& book = peek(kVisitorBook); book.is_object())
        for (const auto& [number, token] : book.items())
            if (token.is_string()) numbers.emplace(token.get<std::string>(), number);
    // An older service kept each try in the section alone: its account names it from now on.
    size_t named = 0;
    if (const Json& kept = peek(kLoginTries); kept.is_object())
        for (const auto& [device, tries] : kept.items())
            for (const Json& made : tries.is_array() ? tries : Json::array({tries})) {
                const Json& token = peekEntry(kVisitorBook, made.value("number", ""));
                const auto account = token.is_string() ? accounts_.find(token.get<std::string>()) : accounts_.end();
                if (account == accounts_.end() || account->contains(kLoginTry)) continue;
                (*account)[kLoginTry] = made.at("try");
                touchedAccounts_.insert(account.key());
                ++named;
            }
    size_t madeAgain = 0;
    for (const auto& [token, account] : accounts_.items()) {
        const Json &tryId = account.value(kLoginTry, Json()), &device = account.value(kVisitorDevice, Json());
        const auto number = numbers.find(token);
        if (!tryId.is_string() || !device.is_string() || number == numbers.end()) continue;
        const Json& kept = peekEntry(kLoginTries, device.get<std::string>());
        Json tries = kept.is_object() ? Json::array({kept}) : kept.is_array() ? kept : Json::array();
        if (std::ranges::any_of(tries, [&](const Json& made) { return made.value("try", Json()) == tryId; })) continue;
        tries.push_back(
            {{"try", tryId}, {"number", number->second}, {"made", account.value("createTime", int64_t{0})}});
        std::stable_sort(tries.begin(), tries.end(), [](const Json& one, const Json& other) {
            return one.value("made", int64_t{0}) < other.value("made", int64_t{0});
        });
        entry(kLoginTries, device.get<std::string>()) = std::move(tries);
        ++madeAgain;
    }
    if (madeAgain > 0)
        fmt::print(stderr, "[service] {}'s section {} lacked {} tries that the accounts name: they are made again\n",
                   (folder_ / kDatabaseName).string(), kLoginTries, madeAgain);
    return named > 0 || madeAgain > 0;
}

void Store::noteUnreadable(const std::string& token) const {
    if (!unreadable_.insert(token).second) return;
    fmt::print(stderr,
               "[service] the row of the account {} in {} is no JSON object: it is left as it is, and nothing that "
               "names it goes to another account\n",
               token, (folder_ / kDatabaseName).string());
}

bool Store::isUnreadable(const std::string& token) const {
    hold(token);
    return unreadable_.contains(token);
}

void Store::importStateFile() {
    const std::optional<std::string> text = readFile(folder_ / kStateFileName);
    if (!text) return;
    Json state = parsed(*text);
    if (!state.is_object()) {
        fmt::print(stderr, "[service] {} is no JSON object; it is left as it is\n",
                   (folder_ / kStateFileName).string());
        return;
    }
    Json accounts = state.value("accounts", Json::object());
    state.erase("accounts");
    for (auto& [token, account] : accounts.items()) {
        if (!account.is_object()) continue;
        // The older service took the game's word for what it had received of its purchases: what was bought then
        // counts as received.
        if (!account.contains("receivedGoods")) account["receivedGoods"] = account.value("purchases", Json::object());
        accounts_[token] = std::move(account);
        noteHeld(token);
    }
    allHeld_ = true;
    document_ = std::move(state);
    allAccountsTouched_ = allSectionsTouched_ = true;
    std::error_code error;
    if (commit()) fs::rename(folder_ / kStateFileName, folder_ / kImportedStateFileName, error);
    if (error) fmt::print(stderr, "[service] cannot rename {}: {}\n", kStateFileName, error.message());
}

void Store::noteInUse(const std::string& token) {
    if (hold(token)) markInUse(token);
}

bool Store::hold(const std::string& token) const {
    if (accounts_.contains(token)) {
        noteHeld(token);
        return true;
    }
    // An account that is written but not in memory was taken away by this call.
    if (allHeld_ || !database_ || writtenAccounts_.contains(token)) return false;
    std::optional<std::string> text;
    database_->run("SELECT data FROM accounts WHERE token = ?", {token},
                   [&](const Database::Row& row) { text = row[0]; });
    Json account = text ? parsed(*text) : Json();
    if (!account.is_object()) {
        if (text) noteUnreadable(token);
        return false;
    }
    noteRead(token, account);
    database_->run("SELECT id, data FROM orders WHERE token = ? AND settled = 0", {token},
                   [&](const Database::Row& row) {
                       if (Json order = parsed(row[1]); !order.is_discarded())
                           account[kOrders][row[0]] = std::move(order);
                       writtenOrders_[token][row[0]] = row[1];
                   });
    writtenAccounts_[token] = std::move(*text);
    accounts_[token] = std::move(account);
    noteHeld(token);
    return true;
}

void Store::holdAll() const {
    if (allHeld_ || !database_) return;
    std::set<std::string> read;
    database_->run("SELECT token, data FROM accounts", {}, [&](const Database::Row& row) {
        if (accounts_.contains(row[0]) || writtenAccounts_.contains(row[0])) return;
        if (Json account = parsed(row[1]); account.is_object()) {
            noteRead(row[0], account);
            accounts_[row[0]] = std::move(account);
            writtenAccounts_[row[0]] = row[1];
            read.insert(row[0]);
        }
    });
    database_->run("SELECT token, id, data FROM orders WHERE settled = 0", {}, [&](const Database::Row& row) {
        if (!read.contains(row[0])) return;
        if (Json order = parsed(row[2]); !order.is_discarded()) accounts_[row[0]][kOrders][row[1]] = std::move(order);
        writtenOrders_[row[0]][row[1]] = row[2];
    });
    // As the least used lately, since only the walk asked for them.
    for (const std::string& token : read) heldAt_[token] = heldOrder_.insert(heldOrder_.begin(), token);
    allHeld_ = true;
}

void Store::noteHeld(const std::string& token) const {
    if (const auto at = heldAt_.find(token); at != heldAt_.end())
        heldOrder_.splice(heldOrder_.end(), heldOrder_, at->second);
    else
        heldAt_[token] = heldOrder_.insert(heldOrder_.end(), token);
}

void Store::noteRead(const std::string& token, const Json& account) const {
    writtenIndexed_[token] = index_.keptOf(account);
    ++rowsRead_;
}

void Store::letIdleAccountsGo() {
    if (!database_ || accounts_.size() <= kAccountsHeld) return;
    // Those made through the whole set, which nothing noted, go first.
    if (heldAt_.size() < accounts_.size())
        for (const auto& account : accounts_.items())
            if (!heldAt_.contains(account.key()))
                heldAt_[account.key()] = heldOrder_.insert(heldOrder_.begin(), account.key());
    size_t gone = 0;
    while (accounts_.size() > kAccountsHeld && !heldOrder_.empty()) {
        const std::string token = std::move(heldOrder_.front());
        heldOrder_.pop_front();
        heldAt_.erase(token);
        if (accounts_.erase(token) == 0) continue;
        writtenAccounts_.erase(token);
        writtenIndexed_.erase(token);
        writtenOrders_.erase(token);
        filesCounted_.erase(token);
        settledBytes_.erase(token);
        ++gone;
    }
    if (gone == 0) return;
    allHeld_ = false;
    // Many at once, as after a walk of every account: the memory goes back to the system.
    if (gone >= kAccountsHeld) malloc_trim(0);
}

const Json* Store::peekAccount(const std::string& token) const {
    return hold(token) ? &accounts_.at(token) : nullptr;
}

size_t Store::accountCount() const {
    if (!database_) return accounts_.size();
    size_t count = accountRows_;
    for (const auto& account : accounts_.items()) count += !writtenAccounts_.contains(account.key());
    return count;
}

void Store::markInUse(const std::string& token) {
    if (!recentTokens_.empty() && recentTokens_.front() == token) return;
    std::erase(recentTokens_, token);
    recentTokens_.push_front(token);
    if (recentTokens_.size() > kRecentTokens) recentTokens_.pop_back();
    document_[kRecentTokensName] = Json(recentTokens_);
    touchedSections_.insert(kRecentTokensName);
}

Json* Store::account(const std::string& token) {
    if (!hold(token)) return nullptr;
    const auto found = accounts_.find(token);
    if (found == accounts_.end()) return nullptr;
    touchedAccounts_.insert(token);
    markInUse(token);
    return &*found;
}

Json& Store::order(const std::string& token, const std::string& id) {
    hold(token);
    Json& orders = accounts_[token][kOrders];
    if (const auto found = orders.find(id); found != orders.end()) {
        touchedOrders_.emplace(token, id);
        return *found;
    }
    const OrderKey key(token, id);
    if (const auto reread = reread_.find(key); reread != reread_.end()) return reread->second.order;
    if (std::optional<std::string> text = settledRow(token, id)) {
        Reread& reread = reread_[key];
        reread.order = parsed(*text);
        reread.text = std::move(*text);
        return reread.order;
    }
    touchedOrders_.emplace(token, id);
    touchedAccounts_.insert(token);
    Json& counted = accounts_[token][kOrderRows];
    if (!counted.is_number_integer()) counted = static_cast<int64_t>(orders.size()) + settledRowsOf(token);
    counted = counted.get<int64_t>() + 1;
    return accounts_[token][kOrders][id];
}

int64_t Store::settledRowsOf(const std::string& token) const {
    int64_t rows = 0;
    if (database_ && !replacedAccounts_.contains(token))
        database_->run("SELECT count(*) FROM orders WHERE token = ? AND settled = 1", {token},
                       [&](const Database::Row& row) { rows = std::stoll(row[0]); });
    return rows;
}

std::optional<Json> Store::findOrder(const std::string& token, const std::string& id) const {
    hold(token);
    if (const auto account = accounts_.find(token); account != accounts_.end())
        if (const Json& orders = ordersIn(*account); orders.contains(id)) return orders.at(id);
    if (const auto reread = reread_.find({token, id}); reread != reread_.end()) return reread->second.order;
    if (const std::optional<std::string> text = settledRow(token, id))
        if (Json order = parsed(*text); !order.is_discarded()) return order;
    return std::nullopt;
}

std::optional<std::string> Store::settledRow(const std::string& token, const std::string& id) const {
    std::optional<std::string> text;
    if (database_)
        database_->run("SELECT data FROM orders WHERE token = ? AND id = ? AND settled = 1", {token, id},
                       [&](const Database::Row& row) { text = row[0]; });
    return text;
}

void Store::settledOrdersPaid(const std::string& token, int64_t first, int64_t last,
                              const std::function<void(const Json& order)>& each) const {
    // The rows of an account made anew go with the next commit.
    if (!database_ || first > last || replacedAccounts_.contains(token)) return;
    database_->run(
        "SELECT data FROM orders WHERE token = ? AND settled = 1 AND paidAt BETWEEN CAST(? AS INTEGER) AND CAST(? AS "
        "INTEGER)",
        {token, std::to_string(first), std::to_string(last)}, [&](const Database::Row& row) {
            if (const Json order = parsed(row[0]); order.is_object()) each(order);
        });
}

void Store::dropOrder(const std::string& token, const std::string& id) {
    hold(token);
    touchedOrders_.emplace(token, id);
    const auto account = accounts_.find(token);
    if (account == accounts_.end() || !account->contains(kOrders) || (*account)[kOrders].erase(id) == 0) return;
    touchedAccounts_.insert(token);
    if (Json& counted = (*account)[kOrderRows]; counted.is_number_integer() && counted.get<int64_t>() > 0)
        counted = counted.get<int64_t>() - 1;
}

Json& Store::addAccount(const std::string& token, Json account) {
    if (hold(token) || accounts_.contains(token) || writtenAccounts_.contains(token)) replacedAccounts_.insert(token);
    touchedAccounts_.insert(token);
    allOrdersOf_.insert(token);
    markInUse(token);
    noteHeld(token);
    return accounts_[token] = std::move(account);
}

Json& Store::entry(const std::string& section, const std::string& key) {
    Json& members = document_[section];
    if (!members.is_object()) {
        members = Json::object();
        touchedSections_.insert(section);
    }
    touchedEntries_.emplace(section, key);
    return members[key];
}

void Store::dropEntry(const std::string& section, const std::string& key) {
    const auto found = document_.find(section);
    if (found == document_.end() || !found->is_object()) return;
    touchedEntries_.emplace(section, key);
    found->erase(key);
}

Json& Store::section(const std::string& name) {
    touchedSections_.insert(name);
    return document_[name];
}

const Json& Store::peek(const std::string& name) const {
    static const Json none;
    const auto found = document_.find(name);
    return found == document_.end() ? none : *found;
}

const Json& Store::peekEntry(const std::string& section, const std::string& key) const {
    static const Json none;
    const Json& members = peek(section);
    if (!members.is_object()) return none;
    const auto found = members.find(key);
    return found == members.end() ? none : *found;
}

Json& Store::document() {
    allSectionsTouched_ = true;
    return document_;
}

Json& Store::accounts() {
    holdAll();
    allAccountsTouched_ = true;
    return accounts_;
}

const Json* Store::accountWhere(const std::string& member, int64_t number) const {
    const auto holds = [&](const Json& account) {
        const auto found = account.find(member);
        return found != account.end() && wholeNumber(*found) == number;
    };
    for (const std::string& token : index_.tokensWhere(member, number))
        if (hold(token))
            if (const Json& account = accounts_.at(token); holds(account)) return &account;
    return nullptr;
}

Json* Store::otherAccount(const std::string& token) {
    if (!hold(token)) return nullptr;
    touchedAccounts_.insert(token);
    return &accounts_.at(token);
}

std::vector<std::string> Store::mostKeys(const std::string& member, size_t most) const {
    return index_.mostKeys(member, most);
}

std::map<std::string, size_t> Store::keyCounts(const std::string& member) const {
    return index_.keyCounts(member);
}

const Json& Store::allAccounts() const {
    holdAll();
    return accounts_;
}

void Store::diffAccount(const std::string& token, std::vector<Write>& writes) const {
    ++rowsCompared_;
    const auto written = writtenAccounts_.find(token);
    const auto found = accounts_.find(token);
    if (found == accounts_.end()) {
        // A row that cannot be read stays as it is, for whoever mends it.
        if (written != writtenAccounts_.end() && !unreadable_.contains(token)) {
            writes.push_back({Write::Account, token, {}, {}});
            writes.push_back({Write::SettledOrders, token, {}, {}});
        }
        return;
    }
    std::string text = accountText(*found);
    if (written == writtenAccounts_.end() || written->second != text)
        writes.push_back({Write::Account, token, {}, std::move(text), false, {}, index_.keptOf(*found)});
}

void Store::diffOrder(const std::string& token, const std::string& id, bool settle, std::vector<Write>& writes) {
    ++rowsCompared_;
    const std::string* written = nullptr;
    if (const auto orders = writtenOrders_.find(token); orders != writtenOrders_.end())
        if (const auto found = orders->second.find(id); found != orders->second.end()) written = &found->second;
    const auto account = accounts_.find(token);
    Json* held = nullptr;
    if (account != accounts_.end())
        if (const auto orders = account->find(kOrders); orders != account->end() && orders->is_object())
            if (const auto found = orders->find(id); found != orders->end()) held = &*found;
    if (!held) {
        if (written) writes.push_back({Write::Order, token, id, {}});
        return;
    }
    Json& order = *held;
    // Written whatever its text, as its row now says that it is settled; its account is written with it.
    if (settle && settle_ && settle_(*account, id, order, false)) {
        settling_.emplace(token, id);
        if (!allAccountsTouched_) touchedAccounts_.insert(token);
        writes.push_back({Write::Order, token, id, toText(order), true, paidAtOf(order)});
        return;
    }
    std::string text = toText(order);
    if (!written || *written != text) writes.push_back({Write::Order, token, id, std::move(text)});
}

void Store::diffOrders(const std::string& token, bool settle, std::vector<Write>& writes) {
    const auto account = accounts_.find(token);
    std::vector<std::string> held;
    if (account != accounts_.end())
        for (const auto& order : ordersIn(*account).items()) held.push_back(order.key());
    for (const std::string& id : held) diffOrder(token, id, settle, writes);
    if (const auto written = writtenOrders_.find(token); written != writtenOrders_.end())
        for (const auto& [id, ignored] : written->second)
            if (account == accounts_.end() || !ordersIn(*account).contains(id))
                writes.push_back({Write::Order, token, id, {}});
}

void Store::diffRereadOrders(bool settle, std::vector<Write>& writes) {
    for (auto& [key, reread] : reread_) {
        const auto account = accounts_.find(key.first);
        if (account == accounts_.end()) continue;
        // Its payment is in the sums already; what else the settling takes of it, such as a tie made since, is not.
        if (settle && settle_) {
            settle_(*account, key.second, reread.order, true);
            if (!allAccountsTouched_) touchedAccounts_.insert(key.first);
        }
        if (std::string text = toText(reread.order); text != reread.text)
            writes.push_back({Write::Order, key.first, key.second, std::move(text), true, paidAtOf(reread.order)});
    }
}

void Store::diffMember(const std::string& name, const std::string& key, std::vector<Write>& writes) const {
    ++rowsCompared_;
    const auto members = writtenMembers_.find(name);
    const std::string* written = nullptr;
    if (members != writtenMembers_.end())
        if (const auto found = members->second.find(key); found != members->second.end()) written = &found->second;
    const auto section = document_.find(name);
    if (section == document_.end() || !section->is_object() || !section->contains(key)) {
        if (written) writes.push_back({Write::Member, name, key, {}});
        return;
    }
    std::string text = toText(section->at(key));
    if (!written || *written != text) writes.push_back({Write::Member, name, key, std::move(text)});
}

void Store::diffSection(const std::string& name, std::vector<Write>& writes) const {
    ++rowsCompared_;
    const auto section = document_.find(name);
    const auto written = writtenSections_.find(name);
    std::optional<std::string> text;
    if (section != document_.end()) text = section->is_object() ? kObjectText : toText(*section);
    if (text != (written == writtenSections_.end() ? std::nullopt : std::optional(written->second)))
        writes.push_back({Write::Section, name, {}, text});
    if (section != document_.end() && section->is_object())
        for (const auto& member : section->items()) diffMember(name, member.key(), writes);
    if (const auto members = writtenMembers_.find(name); members != writtenMembers_.end())
        for (const auto& [key, ignored] : members->second)
            if (section == document_.end() || !section->is_object() || !section->contains(key))
                writes.push_back({Write::Member, name, key, {}});
}

bool Store::write(const std::vector<Write>& writes) {
    if (!database_->run("BEGIN IMMEDIATE")) return false;
    for (const Write& change : writes) {
        bool done = false;
        if (change.kind == Write::Account) {
            const auto written = writtenIndexed_.find(change.name);
            const Indexed* before = written != writtenIndexed_.end() ? &written->second : nullptr;
            done = change.text
                       ? database_->run("INSERT OR REPLACE INTO accounts VALUES (?, ?)", {change.name, *change.text})
                       : database_->run("DELETE FROM accounts WHERE token = ?", {change.name});
            done = done && index_.write(change.name, before, change.indexed ? *change.indexed : Indexed());
        } else if (change.kind == Write::Section)
            done = change.text
                       ? database_->run("INSERT OR REPLACE INTO sections VALUES (?, ?)", {change.name, *change.text})
                       : database_->run("DELETE FROM sections WHERE name = ?", {change.name});
        else if (change.kind == Write::Order)
            done = change.text
                       ? database_->run(
                             "INSERT OR REPLACE INTO orders (token, id, data, settled, paidAt) "
                             "VALUES (?, ?, ?, ?, NULLIF(?, ''))",
                             {change.name, change.key, *change.text, change.settled ? "1" : "0", change.paidAt})
                       : database_->run("DELETE FROM orders WHERE token = ? AND id = ?", {change.name, change.key});
        else if (change.kind == Write::SettledOrders)
            done = database_->run("DELETE FROM orders WHERE token = ? AND settled = 1", {change.name});
        else
            done = change.text
                       ? database_->run("INSERT OR REPLACE INTO members VALUES (?, ?, ?)",
                                        {change.name, change.key, *change.text})
                       : database_->run("DELETE FROM members WHERE section = ? AND key = ?", {change.name, change.key});
        if (!done) {
            fmt::print(stderr, "[service] {}\n", database_->error());
            if (!database_->run("ROLLBACK")) fmt::print(stderr, "[service] {}\n", database_->error());
            return false;
        }
    }
    // The files that the rows name now, with them.
    if (files_ && !files_->commit(fileNames(stagedBlobs_), fileNames(replacedBlobs_))) {
        fmt::print(stderr, "[service] {}\n", database_->error());
        if (!database_->run("ROLLBACK")) fmt::print(stderr, "[service] {}\n", database_->error());
        return false;
    }
    if (database_->run("COMMIT")) return true;
    fmt::print(stderr, "[service] {}\n", database_->error());
    if (!database_->run("ROLLBACK")) fmt::print(stderr, "[service] {}\n", database_->error());
    return false;
}

void Store::undo(const std::vector<Write>& writes) {
    // Sections first, so that their members have an object to go back into.
    for (const Write& change : writes)
        if (change.kind == Write::Section) {
            const auto written = writtenSections_.find(change.name);
            if (written == writtenSections_.end()) {
                document_.erase(change.name);
                continue;
            }
            document_[change.name] = parsed(written->second);
            if (const auto members = writtenMembers_.find(change.name); members != writtenMembers_.end())
                for (const auto& [key, text] : members->second) document_[change.name][key] = parsed(text);
        }
    for (const Write& change : writes) {
        if (change.kind == Write::Account) {
            const auto written = writtenAccounts_.find(change.name);
            if (written == writtenAccounts_.end()) {
                accounts_.erase(change.name);
                continue;
            }
            // Its orders are put back as their own rows say.
            Json account = parsed(written->second);
            if (const auto orders = writtenOrders_.find(change.name); orders != writtenOrders_.end())
                for (const auto& [id, text] : orders->second) account[kOrders][id] = parsed(text);
            accounts_[change.name] = std::move(account);
        }
    }
    for (const Write& change : writes) {
        if (change.kind == Write::Order) {
            const auto account = accounts_.find(change.name);
            if (account == accounts_.end()) continue;
            const auto orders = writtenOrders_.find(change.name);
            const auto written =
                orders == writtenOrders_.end() ? decltype(orders->second.end())() : orders->second.find(change.key);
            if (orders == writtenOrders_.end() || written == orders->second.end()) {
                if (account->contains(kOrders)) (*account)[kOrders].erase(change.key);
            } else {
                (*account)[kOrders][change.key] = parsed(written->second);
            }
        } else if (change.kind == Write::Member) {
            const auto found = document_.find(change.name);
            if (found == document_.end() || !found->is_object()) continue;
            Json& members = *found;
            const auto section = writtenMembers_.find(change.name);
            const auto written =
                section == writtenMembers_.end() ? decltype(section->second.end())() : section->second.find(change.key);
            if (section == writtenMembers_.end() || written == section->second.end())
                members.erase(change.key);
            else
                members[change.key] = parsed(written->second);
        }
    }
}

std::vector<Store::Write> Store::changes(bool settle) {
    std::vector<Write> writes;
    // The orders first, as those that settle change their accounts.
    for (const std::string& token : replacedAccounts_) writes.push_back({Write::SettledOrders, token, {}, {}});
    diffRereadOrders(settle, writes);
    if (allAccountsTouched_) {
        std::vector<std::string> tokens;
        for (const auto& account : accounts_.items()) tokens.push_back(account.key());
        for (const auto& [token, ignored] : writtenOrders_)
            if (!accounts_.contains(token)) tokens.push_back(token);
        for (const std::string& token : tokens) diffOrders(token, settle, writes);
        for (const auto& account : accounts_.items()) {
            // An account made through the whole set is as new as one that `addAccount` makes.
            if (!writtenAccounts_.contains(account.key())) markInUse(account.key());
            diffAccount(account.key(), writes);
        }
        for (const auto& [token, ignored] : writtenAccounts_)
            if (!accounts_.contains(token)) diffAccount(token, writes);
    } else {
        for (const std::string& token : allOrdersOf_) diffOrders(token, settle, writes);
        for (const auto& [token, id] : touchedOrders_)
            if (!allOrdersOf_.contains(token)) diffOrder(token, id, settle, writes);
        for (const std::string& token : touchedAccounts_) diffAccount(token, writes);
    }
    if (allSectionsTouched_) {
        for (const auto& section : document_.items()) diffSection(section.key(), writes);
        for (const auto& [name, ignored] : writtenSections_)
            if (!document_.contains(name)) diffSection(name, writes);
    } else {
        for (const std::string& name : touchedSections_) diffSection(name, writes);
        for (const auto& [name, key] : touchedEntries_)
            if (!touchedSections_.contains(name)) {
                // The section's own row, for a section made by its first entry.
                if (!writtenSections_.contains(name)) writes.push_back({Write::Section, name, {}, kObjectText});
                diffMember(name, key, writes);
            }
    }
    allAccountsTouched_ = allSectionsTouched_ = false;
    touchedAccounts_.clear();
    touchedSections_.clear();
    touchedEntries_.clear();
    touchedOrders_.clear();
    allOrdersOf_.clear();
    replacedAccounts_.clear();
    reread_.clear();
    return writes;
}

void Store::rollback() {
    undo(changes(false));
    settling_.clear();
    dropStagedBlobs();
}

bool Store::commit() {
    std::vector<Write> writes = changes(true);
    const std::set<OrderKey> settled = std::exchange(settling_, {});
    beyondShare_.clear();
    // Rows that stay as they were name no file written since.
    if (writes.empty()) {
        dropStagedBlobs();
        letIdleAccountsGo();
        return true;
    }
    if (database_ && opened_) beyondShare_ = beyondShares(writes);
    if (!beyondShare_.empty()) {
        undo(writes);
        dropStagedBlobs();
        return false;
    }
    if (!database_ || !write(writes)) {
        // A call that only read changed no more than the list of the accounts in use lately, which is no reason to
        // refuse it on a full disk: the list is written with the next commit that can be.
        const bool onlyInUse = std::ranges::all_of(writes, [](const Write& change) {
            return change.kind == Write::Section && change.name == kRecentTokensName;
        });
        if (onlyInUse && stagedBlobs_.empty() && database_) {
            touchedSections_.insert(kRecentTokensName);
            letIdleAccountsGo();
            return true;
        }
        undo(writes);
        dropStagedBlobs();
        return false;
    }
    noteSettledRows(writes, settled);
    for (const std::string& key : replacedBlobs_) removeBlob(key);
    if (files_) files_->forget(fileNames(replacedBlobs_));
    stagedBlobs_.clear();
    replacedBlobs_.clear();
    for (Write& change : writes) {
        if (change.kind == Write::Account) {
            const auto written = writtenIndexed_.find(change.name);
            index_.count(change.name, written != writtenIndexed_.end() ? &written->second : nullptr,
                         change.indexed ? &*change.indexed : nullptr);
            if (change.text) {
                accountRows_ += !writtenAccounts_.contains(change.name);
                writtenAccounts_[change.name] = std::move(*change.text);
                writtenIndexed_[change.name] = std::move(*change.indexed);
            } else {
                accountRows_ -= writtenAccounts_.erase(change.name);
                writtenIndexed_.erase(change.name);
            }
        } else if (change.kind == Write::Order) {
            if (change.text && !change.settled) {
                writtenOrders_[change.name][change.key] = std::move(*change.text);
            } else if (auto orders = writtenOrders_.find(change.name); orders != writtenOrders_.end()) {
                orders->second.erase(change.key);
                if (orders->second.empty()) writtenOrders_.erase(orders);
            }
        } else if (change.kind == Write::SettledOrders) {
            continue;
        } else if (change.kind == Write::Section) {
            if (change.text)
                writtenSections_[change.name] = std::move(*change.text);
            else
                writtenSections_.erase(change.name);
        } else if (change.text) {
            writtenMembers_[change.name][change.key] = std::move(*change.text);
        } else if (auto members = writtenMembers_.find(change.name); members != writtenMembers_.end()) {
            members->second.erase(change.key);
            if (members->second.empty()) writtenMembers_.erase(members);
        }
    }
    index_.splitFullBlocks();
    // Their rows keep them.
    for (const auto& [token, id] : settled)
        if (const auto account = accounts_.find(token); account != accounts_.end() && account->contains(kOrders))
            (*account)[kOrders].erase(id);
    letIdleAccountsGo();
    return true;
}

fs::path Store::blobFile(const std::string& key) const {
    return folder_ / "blobs" / sha256(key);
}

bool Store::putBlob(const std::string& key, const std::string& bytes) const {
    return replaceFile(blobFile(key), bytes);
}

std::optional<std::string> Store::blob(const std::string& key) const {
    return readFile(blobFile(key));
}

std::shared_ptr<std::FILE> Store::openBlob(const std::string& key) const {
    std::error_code ignored;
    if (!fs::is_regular_file(blobFile(key), ignored)) return nullptr;
    std::FILE* opened = std::fopen(blobFile(key).c_str(), "rb");
    return opened ? std::shared_ptr<std::FILE>(opened, &std::fclose) : nullptr;
}

uintmax_t Store::blobSize(const std::string& key) const {
    std::error_code missing;
    const uintmax_t size = fs::file_size(blobFile(key), missing);
    return missing ? 0 : size;
}

void Store::removeBlob(const std::string& key) const {
    std::error_code ignored;
    fs::remove(blobFile(key), ignored);
}

bool Store::putBlobAtCommit(const std::string& key, const std::string& bytes, const std::string& replaced) {
    std::error_code missing;
    if (key == replaced)
        return fs::exists(blobFile(key), missing) || (putBlob(key, bytes) && (!files_ || files_->wrote(sha256(key))));
    // Noted before it is written, so that a kill leaves no file that the rows do not account for.
    if (files_ && !files_->willWrite(sha256(key))) return false;
    if (!putBlob(key, bytes)) {
        if (files_) files_->forget({sha256(key)});
        return false;
    }
    stagedBlobs_.push_back(key);
    replacedBlobs_.push_back(replaced);
    return true;
}

void Store::dropStagedBlobs() {
    for (const std::string& key : stagedBlobs_) removeBlob(key);
    if (files_) files_->forget(fileNames(stagedBlobs_));
    stagedBlobs_.clear();
    replacedBlobs_.clear();
}

}  // namespace service
