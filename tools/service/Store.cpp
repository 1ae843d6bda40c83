#include "service/Store.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <utility>

#include "service/Database.h"
#include "service/Digests.h"
#include "service/KeptFiles.h"
#include "service/StoreRows.h"

namespace fs = std::filesystem;

namespace service {

using namespace rows;

namespace {

/// What an older service kept in one document, rewritten whole at each change. It is read once into a new database
/// and then renamed, so that it is never read again.
constexpr const char* kStateFileName = "state.json";
constexpr const char* kImportedStateFileName = "state.json.imported";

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

Store::Store(fs::path folder, Settle settle, AccountIndex::Rule rule, NameOrders nameOrders, Misshapen misshapen)
    : folder_(std::move(folder)),
      settle_(std::move(settle)),
      nameOrders_(std::move(nameOrders)),
      misshapen_(std::move(misshapen)),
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
    // A row that a hand emptied or cut down is set aside before the sections are made again from the accounts, so
    // that nothing written as the folder opens makes it look whole.
    setAsideHollowRows();
    // Every record of every account is read as the folder opens: one that a hand left in another shape is named for
    // the operator, and its account alone is refused, call by call, until it is mended.
    if (misshapen_)
        for (const auto& [token, account] : accounts_.items())
            if (const std::string misfit = misshapen_(account); !misfit.empty())
                fmt::print(stderr,
                           "[service] to mend by hand: the account {}'s {}: its calls are refused until it is "
                           "mended\n",
                           tokenMark(token), misfit);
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
    // A visitor's account whose number is gone would be served to its player as a new one. A device that is no text
    // is a record that a hand left in another shape, refused for its account alone.
    size_t nameless = 0;
    for (const auto& [token, account] : accounts_.items())
        if (account.value(kVisitorDevice, Json()).is_string() && !booked.contains(token) && ++nameless == 1)
            example = token;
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
            // An account made through the whole set is as new as one that `addAccountRow` makes.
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

}  // namespace service
