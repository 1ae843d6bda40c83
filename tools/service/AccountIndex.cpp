/*
 * Keeps what can be looked up about accounts beside their JSON rows: SQLite tables of members,
 * names and board standings, and counters in memory of keys, totals and places. keptOf derives all
 * of it from one account's JSON; write carries the difference between two such results into the
 * tables, and count carries it into the counters. open makes tables that are absent or of another
 * rule, mend those whose rows do not fit, and countPlaces fills the board counters from the
 * finished table. Ranks combine both sides, so tables and counters have to change together.
 */
#include "service/AccountIndex.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "service/Database.h"

namespace service {
namespace {

/// The member of an account whose entries are rows of their own.
constexpr const char* kOrders = "orders";

/// Each member of each account, but its orders, with its value where that is a whole number: the accounts with a
/// member, or with a member of a value, are found by them without a look at every account's row.
constexpr const char* kMembersTable =
    "CREATE TABLE accountMembers (member TEXT NOT NULL, token TEXT NOT NULL, number INTEGER, "
    "PRIMARY KEY (member, token)) WITHOUT ROWID";
// As the table is WITHOUT ROWID, SQLite adds the rest of the primary key to this index, so a
// member's rows lie in the order of number, then token. mostKeys can read them backwards without a
// sort.
constexpr const char* kMembersIndex =
    "CREATE INDEX IF NOT EXISTS accountsByMemberNumber ON accountMembers (member, number)";
// The empty text that numberText gives for no number becomes NULL here; a text of digits is turned
// into an integer by the column's affinity.
constexpr const char* kWriteMember = "INSERT OR REPLACE INTO accountMembers VALUES (?, ?, NULLIF(?, ''))";
constexpr const char* kRemoveMember = "DELETE FROM accountMembers WHERE member = ? AND token = ?";

/// The names that accounts are found by, as texts.
constexpr const char* kNamesTable =
    "CREATE TABLE accountNames (member TEXT NOT NULL, name TEXT NOT NULL, token TEXT NOT NULL, "
    "PRIMARY KEY (member, name, token)) WITHOUT ROWID";
constexpr const char* kWriteName = "INSERT OR REPLACE INTO accountNames VALUES (?, ?, ?)";
constexpr const char* kRemoveName = "DELETE FROM accountNames WHERE member = ? AND name = ? AND token = ?";

/// Each account's standing on each board that ranks it, with its place on the board as one text that sorts as the
/// places do (`placeText`), so that a board's first places and those before any one are a range of its index.
constexpr const char* kStandingsTable =
    "CREATE TABLE standings (board TEXT NOT NULL, token TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL, "
    "place TEXT NOT NULL, PRIMARY KEY (board, token)) WITHOUT ROWID";
// Holds each column that top and justAhead read: score and at by name, and token because SQLite
// adds the primary key of a WITHOUT ROWID table to its indexes. Neither has to visit the table
// itself.
constexpr const char* kStandingsIndex =
    "CREATE INDEX IF NOT EXISTS standingPlaces ON standings (board, place, score, at)";
/// The version of the rule that made the standings.
constexpr const char* kRuleTable = "CREATE TABLE standingRule (version INTEGER NOT NULL)";
constexpr const char* kWriteStanding =
    "INSERT OR REPLACE INTO standings VALUES (?, ?, CAST(? AS INTEGER), CAST(? AS INTEGER), ?)";
constexpr const char* kRemoveStanding = "DELETE FROM standings WHERE board = ? AND token = ?";

/// Places counted in memory together, of a board: a count of the places before one reads no more rows than a block
/// has, and a board of many accounts has a block for each few hundred of them.
constexpr size_t kBlockPlaces = 256;

// With exceptions off, a text that is not JSON gives a discarded value, which is no object. keptOf
// returns an empty Kept for it, so such a row adds nothing to the tables.
Json parsed(const std::string& text) {
    return Json::parse(text, nullptr, false);
}

std::optional<int64_t> wholeNumber(const Json& value) {
    // An unsigned value above 9223372036854775807 does not fit int64_t and would come out as
    // another number, so it counts as none. A float such as 3.0 is none either.
    if (value.is_number_unsigned() && !std::in_range<int64_t>(value.get<uint64_t>())) return std::nullopt;
    return value.is_number_integer() ? std::optional(value.get<int64_t>()) : std::nullopt;
}

/// A member's number as its row's column keeps it; empty, for none.
std::string numberText(const std::optional<int64_t>& number) {
    return number ? std::to_string(*number) : std::string();
}

/// Sixteen hex digits that sort as the signed numbers do.
std::string orderedHex(int64_t number) {
    // Flipping the sign bit moves the negative numbers below the others: -1 becomes
    // 7fffffffffffffff, 0 becomes 8000000000000000 and 1 becomes 8000000000000001. The fixed width
    // makes a comparison of texts agree with one of numbers.
    return fmt::format("{:016x}", static_cast<uint64_t>(number) ^ (uint64_t{1} << 63));
}

/// The place of a standing as a text that sorts as the board ranks: the higher score first, then the earlier, then
/// the token. Scores are positive, so that their negation holds.
std::string placeText(const AccountIndex::Standing& standing, const std::string& token) {
    // A score of 7 starts with 7ffffffffffffff9 and a score of 5 with 7ffffffffffffffb, so 7 sorts
    // first. The token at the end keeps two accounts from sharing a place. These texts are
    // compared both in C++ and in SQL, which agree because both compare byte by byte.
    return orderedHex(-standing.score) + orderedHex(standing.at) + token;
}

/// Whether a sample player stands before an account of that standing: one as good, reached as early, goes first.
bool rivalFirst(const AccountIndex::Standing& rival, const AccountIndex::Standing& account) {
    // top, placeOf and justAhead all decide by this one test, so that an account's place number
    // matches where the list shows it. Another tie rule in just one of them would break that.
    return rival.score != account.score ? rival.score > account.score : rival.at <= account.at;
}

/// The board's sample players' places in the order that the board ranks them, as indexes into `rivals`.
std::vector<size_t> rivalOrder(std::span<const AccountIndex::Standing> rivals) {
    std::vector<size_t> order(rivals.size());
    for (size_t at = 0; at < order.size(); ++at) order[at] = at;
    // Rivals of the same score and time stay in the order given, as the sort is stable.
    std::ranges::stable_sort(order, [&](size_t a, size_t b) {
        if (rivals[a].score != rivals[b].score) return rivals[a].score > rivals[b].score;
        return rivals[a].at < rivals[b].at;
    });
    return order;
}

}  // namespace

AccountIndex::AccountIndex() = default;

AccountIndex::AccountIndex(Rule rule) : rule_(std::move(rule)) {}

// Works from the account's JSON and the rule alone, so that the tables can be made again from the
// account rows, and the results for an account before and after a change can be compared entry by
// entry.
AccountIndex::Kept AccountIndex::keptOf(const Json& account) const {
    Kept kept;
    if (!account.is_object()) return kept;
    for (const auto& [name, value] : account.items())
        if (name != kOrders) kept.members.emplace(name, wholeNumber(value));
    // Overwrites the number set above: an object is no whole number, so its member came in with
    // none and now gets its key count. Three keys give 3, an empty object gives 0. A counted
    // member that is no object keeps what wholeNumber made of it.
    for (const std::string_view member : kCountedMembers)
        if (const auto found = account.find(std::string(member)); found != account.end() && found->is_object()) {
            for (const auto& entry : found->items()) kept.keys[std::string(member)].insert(entry.key());
            // Its row keeps how many keys it has, by which the accounts with the most are found.
            kept.members[std::string(member)] = static_cast<int64_t>(found->size());
        }
    for (const std::string_view member : kNamedMembers)
        if (const auto found = account.find(std::string(member)); found != account.end() && found->is_string())
            kept.names[std::string(member)] = found->get<std::string>();
    if (!rule_.of) return kept;
    // A member of a shape that no feature writes ranks the account nowhere, rather than stopping every commit.
    try {
        kept.standings = rule_.of(account);
    } catch (const Json::exception&) {
        kept.standings.clear();
    }
    // placeText negates the score, and the lowest int64_t has no negation. Dropping zero and less
    // here keeps that from arising, and means that an account without points is on no board.
    std::erase_if(kept.standings, [](const auto& standing) { return standing.second.score <= 0; });
    return kept;
}

// Has to come before the other calls that use tables, as it sets database_. False means that a
// statement failed. What is missing is judged by the list of tables read at the start, and each
// table is built in a transaction of its own, so a later failure leaves the earlier ones finished.
bool AccountIndex::open(Database& database) {
    database_ = &database;
    std::set<std::string> tables;
    int version = -1;
    if (!database.run("SELECT name FROM sqlite_master WHERE type = 'table'", {},
                      [&](const Database::Row& row) { tables.insert(row[0]); }))
        return false;
    if (!tables.contains("accountMembers") && !indexMembers()) return false;
    if (!tables.contains("accountNames") && !indexNames()) return false;
    // An index dropped alone, by hand, is made again: without it each look-up would read every row of its table.
    if (!database.run(kMembersIndex)) return false;
    const bool hasRule = tables.contains("standingRule");
    // Without a rule the stored version goes while the standings stay. write no longer keeps them
    // up then, so the missing version makes a later open with a rule build them again.
    if (!rule_.of) return !hasRule || database.run("DROP TABLE standingRule");
    if (tables.contains("standings") && !database.run(kStandingsIndex)) return false;
    if (hasRule && !database.run("SELECT version FROM standingRule", {}, [&](const Database::Row& row) {
            // A word where the number was is no rule's version.
            if (!row[0].empty() && row[0].find_first_not_of("-0123456789") == std::string::npos)
                version = std::atoi(row[0].c_str());
        }))
        return false;
    // Standings whose table is gone are made again from the accounts' rows, as for a rule of another version.
    return (version == rule_.version && tables.contains("standings")) || indexStandings();
}

// Weighs row counts and column types, not contents, against what the accounts call for. Ten
// accounts of four members each need 40 rows in accountMembers beside those of the unreadable
// accounts, none of them odd. A table that differs is built again as a whole from the account
// rows.
bool AccountIndex::mend(const std::unordered_map<std::string, Kept>& kept, const std::set<std::string>& unreadable) {
    size_t members = 0, names = 0, standings = 0;
    for (const auto& [token, account] : kept) {
        members += account.members.size();
        names += account.names.size();
        standings += account.standings.size();
    }
    // How many rows each holds, but those of the accounts whose rows cannot be read, which are left as they are with
    // them; and of those how many hold what no write of the store does.
    const auto rowsOf = [&](const char* table, const std::string& odd, std::pair<size_t, size_t>& rows) {
        bool read = database_->run(fmt::format("SELECT count(*), sum({}) FROM {}", odd, table), {},
                                   [&](const Database::Row& row) {
                                       // Over no rows, sum gives NULL, which is met here as an
                                       // empty text; stoull would throw on it.
                                       rows = {std::stoull(row[0]), row[1].empty() ? 0 : std::stoull(row[1])};
                                   });
        for (auto token = unreadable.begin(); read && token != unreadable.end(); ++token)
            read = database_->run(fmt::format("SELECT count(*) FROM {} WHERE token = ?", table), {*token},
                                  [&](const Database::Row& row) { rows.first -= std::stoull(row[0]); });
        return read;
    };
    std::pair<size_t, size_t> held;
    if (!rowsOf("accountMembers", "typeof(number) NOT IN ('integer', 'null')", held)) return false;
    if (held != std::pair(members, size_t{0}) && !(remade("accountMembers") && indexMembers())) return false;
    // With 0 as the test for odd rows their sum stays 0, so for names the count alone decides.
    if (!rowsOf("accountNames", "0", held)) return false;
    if (held.first != names && !(remade("accountNames") && indexNames())) return false;
    if (!rule_.of) return true;
    if (!rowsOf("standings", "typeof(score) != 'integer' OR typeof(at) != 'integer' OR typeof(place) != 'text'", held))
        return false;
    return held == std::pair(standings, size_t{0}) || (remade("standings") && indexStandings());
}

// Returns true whatever happens, so that it can stand in a condition between finding the
// difference and building the table.
bool AccountIndex::remade(const char* table) {
    fmt::print(stderr, "[service] the table {} holds other rows than the accounts call for: it is made again\n", table);
    return true;
}

// Builds the table in one transaction, so that a failure at any step rolls back to the former one.
// No transaction may be open at the call, as SQLite does not nest BEGIN. Dropping the table takes
// its index along, hence both are created. What the rows call for is collected first and written
// once the SELECT has ended, so it is all in memory for a while.
bool AccountIndex::indexMembers() {
    Database& database = *database_;
    std::vector<std::pair<std::string, Kept>> accounts;
    bool done = database.run("BEGIN IMMEDIATE") && database.run("DROP TABLE IF EXISTS accountMembers") &&
                database.run(kMembersTable) && database.run(kMembersIndex) &&
                database.run("SELECT token, data FROM accounts", {},
                             [&](const Database::Row& row) { accounts.emplace_back(row[0], keptOf(parsed(row[1]))); });
    for (auto account = accounts.begin(); done && account != accounts.end(); ++account)
        for (auto member = account->second.members.begin(); done && member != account->second.members.end(); ++member)
            done = database.run(kWriteMember, {member->first, account->first, numberText(member->second)});
    if (done && database.run("COMMIT")) return true;
    database.run("ROLLBACK");
    return false;
}

bool AccountIndex::indexNames() {
    Database& database = *database_;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> accounts;
    bool done = database.run("BEGIN IMMEDIATE") && database.run("DROP TABLE IF EXISTS accountNames") &&
                database.run(kNamesTable) &&
                database.run("SELECT token, data FROM accounts", {}, [&](const Database::Row& row) {
                    // Accounts without a name need no row and are not collected, which keeps the
                    // list short.
                    if (auto names = keptOf(parsed(row[1])).names; !names.empty())
                        accounts.emplace_back(row[0], std::move(names));
                });
    for (auto account = accounts.begin(); done && account != accounts.end(); ++account)
        for (auto name = account->second.begin(); done && name != account->second.end(); ++name)
            done = database.run(kWriteName, {name->first, name->second, account->first});
    if (done && database.run("COMMIT")) return true;
    database.run("ROLLBACK");
    return false;
}

// The rule's version is written in the same transaction as the standings, so a version that open
// finds belongs to rows made under it. A rule that changes has to change its version too, or open
// goes on using the standings of the former one.
bool AccountIndex::indexStandings() {
    Database& database = *database_;
    bool done = database.run("BEGIN IMMEDIATE") && database.run("DROP TABLE IF EXISTS standings") &&
                database.run("DROP TABLE IF EXISTS standingRule") && database.run(kStandingsTable) &&
                database.run(kStandingsIndex) && database.run(kRuleTable) &&
                database.run("INSERT INTO standingRule VALUES (CAST(? AS INTEGER))", {std::to_string(rule_.version)});
    std::vector<std::pair<std::string, Standings>> accounts;
    done = done && database.run("SELECT token, data FROM accounts", {}, [&](const Database::Row& row) {
        if (Standings standings = keptOf(parsed(row[1])).standings; !standings.empty())
            accounts.emplace_back(row[0], std::move(standings));
    });
    for (auto account = accounts.begin(); done && account != accounts.end(); ++account)
        for (auto board = account->second.begin(); done && board != account->second.end(); ++board)
            done = database.run(kWriteStanding,
                                {board->first, account->first, std::to_string(board->second.score),
                                 std::to_string(board->second.at), placeText(board->second, account->first)});
    if (done && database.run("COMMIT")) return true;
    database.run("ROLLBACK");
    return false;
}

// Fills in the key count of rows whose counted member has no number yet, from accounts, an object
// by token. A row whose account is not in it, or whose member is no object, stays NULL and is met
// again at the next call. Like the index builders, it starts a transaction and so must not be
// called within one.
bool AccountIndex::countKeysBesideRows(const Json& accounts) {
    Database& database = *database_;
    std::vector<std::pair<std::string, std::string>> uncounted;
    for (const std::string_view member : kCountedMembers)
        if (!database.run("SELECT token FROM accountMembers WHERE member = ? AND number IS NULL", {member},
                          [&](const Database::Row& row) { uncounted.emplace_back(member, row[0]); }))
            return false;
    if (uncounted.empty()) return true;
    bool done = database.run("BEGIN IMMEDIATE");
    for (auto row = uncounted.begin(); done && row != uncounted.end(); ++row) {
        const auto account = accounts.find(row->second);
        if (account == accounts.end()) continue;
        const auto found = account->find(row->first);
        if (found == account->end() || !found->is_object()) continue;
        done = database.run("UPDATE accountMembers SET number = CAST(? AS INTEGER) WHERE member = ? AND token = ?",
                            {std::to_string(found->size()), row->first, row->second});
    }
    if (done && database.run("COMMIT")) return true;
    database.run("ROLLBACK");
    return false;
}

// Reads the standings table as it is, so it belongs after open and mend are done with it. Until it
// has run, count keeps up the key counts alone; afterwards it keeps up the boards too. All board
// figures are cleared first, so a second call does not count double.
bool AccountIndex::countPlaces() {
    totals_.clear();
    accounts_.clear();
    blocks_.clear();
    placesCounted_ = true;
    if (!rule_.of) return true;
    return database_->run("SELECT board, place, score FROM standings ORDER BY board, place", {},
                          [&](const Database::Row& row) {
                              std::vector<Block>& blocks = blocks_[row[0]];
                              size_t& count = accounts_[row[0]];
                              // Rows come in the order of the places, so a block starts at every
                              // 256th: 600 accounts give blocks of 256, 256 and 88. The first
                              // starts at the empty text instead of its first place, so that a
                              // better standing added later still falls into it.
                              if (count % kBlockPlaces == 0) blocks.push_back({count == 0 ? "" : row[1], 0});
                              ++blocks.back().count;
                              ++count;
                              totals_[row[0]] += std::stoll(row[2]);
                          });
}

// Writes just what differs between before and now; if before is null, it writes all of now and
// removes nothing. It opens no transaction, so on false some rows may already have changed, and
// undoing them is up to the caller.
bool AccountIndex::write(const std::string& token, const Kept* before, const Kept& now) {
    Database& database = *database_;
    for (const auto& [member, number] : now.members) {
        // The iterator taken when before is null only gives the expression its type: the next line
        // tests before first and so does not compare it.
        const auto was = before ? before->members.find(member) : now.members.end();
        if (before && was != before->members.end() && was->second == number) continue;
        if (!database.run(kWriteMember, {member, token, numberText(number)})) return false;
    }
    if (before)
        for (const auto& [member, number] : before->members)
            if (!now.members.contains(member) && !database.run(kRemoveMember, {member, token})) return false;
    for (const std::string_view name : kNamedMembers) {
        const std::string member(name);
        const auto nameIn = [&](const Kept* kept) {
            const auto found = kept ? kept->names.find(member) : now.names.end();
            return kept && found != kept->names.end() ? std::optional(found->second) : std::nullopt;
        };
        const std::optional<std::string> was = nameIn(before), is = nameIn(&now);
        if (was == is) continue;
        // The name is part of the primary key, so writing the new one would leave the old row in
        // place. Rows of members and standings are keyed without their values, and a write
        // replaces them.
        if (was && !database.run(kRemoveName, {member, *was, token})) return false;
        if (is && !database.run(kWriteName, {member, *is, token})) return false;
    }
    if (!rule_.of) return true;
    for (const auto& [board, standing] : now.standings) {
        const auto was = before ? before->standings.find(board) : now.standings.end();
        if (before && was != before->standings.end() && was->second == standing) continue;
        if (!database.run(kWriteStanding, {board, token, std::to_string(standing.score), std::to_string(standing.at),
                                           placeText(standing, token)}))
            return false;
    }
    if (before)
        for (const auto& [board, standing] : before->standings)
            if (!now.standings.contains(board) && !database.run(kRemoveStanding, {board, token})) return false;
    return true;
}

// Applies one account's change to the counters. A null before stands for an account not counted
// yet, a null now for one that goes. before has to be what was last counted for the token, since
// its figures are subtracted as they stand.
void AccountIndex::count(const std::string& token, const Kept* before, const Kept* now) {
    static const std::set<std::string> none;
    for (const std::string_view name : kCountedMembers) {
        const std::string member(name);
        const auto keysOf = [&](const Kept* kept) -> const std::set<std::string>& {
            if (!kept) return none;
            const auto found = kept->keys.find(member);
            return found != kept->keys.end() ? found->second : none;
        };
        const std::set<std::string>&was = keysOf(before), &is = keysOf(now);
        auto& counts = keyCounts_[member];
        // Each key counts once per account that has it. One that reaches 0 is erased, so keyCounts
        // lists only keys in use.
        for (const std::string& key : was)
            if (!is.contains(key) && --counts[key] == 0) counts.erase(key);
        for (const std::string& key : is)
            if (!was.contains(key)) ++counts[key];
    }
    // As the store opens, the places are counted from the index once all is read.
    if (!placesCounted_) return;
    static const Standings noStandings;
    const Standings &was = before ? before->standings : noStandings, &is = now ? now->standings : noStandings;
    // A changed standing is taken off whole here and put on again below: from 50 to 70 points the
    // board's total loses 50, then gains 70, and the place may move to another block. An unchanged
    // one is skipped in both loops.
    for (const auto& [board, standing] : was) {
        if (const auto same = is.find(board); same != is.end() && same->second == standing) continue;
        totals_[board] -= standing.score;
        if (--accounts_[board] == 0) {
            totals_.erase(board);
            accounts_.erase(board);
        }
        place(board, placeText(standing, token), -1);
    }
    for (const auto& [board, standing] : is) {
        if (const auto same = was.find(board); same != was.end() && same->second == standing) continue;
        totals_[board] += standing.score;
        ++accounts_[board];
        place(board, placeText(standing, token), 1);
    }
}

// Adds or takes away one place in the block that covers it, the last whose first text is not above
// it. With blocks starting at the empty text and at "m", the place "k" counts in the first. As no
// text is below the empty one, upper_bound cannot return the beginning, and the step back by one
// stays within the vector.
void AccountIndex::place(const std::string& board, const std::string& place, int change) {
    std::vector<Block>& blocks = blocks_[board];
    if (blocks.empty()) blocks.push_back({"", 0});
    const auto after = std::ranges::upper_bound(blocks, place, {}, &Block::first);
    const size_t at = static_cast<size_t>(after - blocks.begin()) - 1;
    Block& block = blocks[at];
    if (change < 0) {
        block.count -= std::min<size_t>(block.count, 1);
        // A block that runs empty is dropped, and its range falls to the one before. The first
        // stays even when empty while others follow, since the lowest places need its empty start.
        if (block.count == 0 && at > 0) blocks.erase(blocks.begin() + static_cast<ptrdiff_t>(at));
        if (blocks.size() == 1 && blocks[0].count == 0) blocks_.erase(board);
        return;
    }
    // Only marks the board: finding the middle of a block takes a query, which is left to
    // splitFullBlocks.
    if (++block.count > 2 * kBlockPlaces) full_.insert(board);
}

// Divides blocks of more than 512 places. The middle comes from the table, so the changes counted
// have to be written there by now. A block of 1100 becomes two of 550, then the first of those two
// of 275, and the loop goes on to the blocks inserted behind. If split gives up, the block stays
// large with its count unchanged, and the next place added to it marks the board again.
void AccountIndex::splitFullBlocks() {
    for (const std::string& board : std::exchange(full_, {})) {
        const auto found = blocks_.find(board);
        if (found == blocks_.end()) continue;
        std::vector<Block>& blocks = found->second;
        for (size_t at = 0; at < blocks.size(); ++at)
            while (blocks[at].count > 2 * kBlockPlaces && split(blocks, at, board)) {
            }
    }
}

bool AccountIndex::split(std::vector<Block>& blocks, size_t at, const std::string& board) {
    // For 513 places half is 256: the row with 256 of the block's places before it starts the
    // second block, which gets the other 257.
    const size_t half = blocks[at].count / 2;
    std::optional<std::string> middle;
    database_->run(
        "SELECT place FROM standings WHERE board = ? AND place >= ? ORDER BY place LIMIT 1 OFFSET "
        "CAST(? AS INTEGER)",
        {board, blocks[at].first, std::to_string(half)}, [&](const Database::Row& row) { middle = row[0]; });
    // A failed query, too few rows or the block's own start leave no second range to make; false
    // then ends the caller's loop.
    if (!middle || *middle == blocks[at].first) return false;
    // Takes its count before the next line halves the block. The insertion can move the vector's
    // storage, so blocks are reached by index and not by a kept reference.
    const Block second{*middle, blocks[at].count - half};
    blocks[at].count = half;
    blocks.insert(blocks.begin() + static_cast<ptrdiff_t>(at) + 1, second);
    return true;
}

// Adds up the blocks before the one that covers the place, and has the table count only within
// that one. With blocks of 256, 256 and 88 and 40 rows ahead in the third, that is 512 + 40 = 552.
// The place itself is not counted.
size_t AccountIndex::accountsBefore(const std::string& board, const std::string& place) const {
    const auto found = blocks_.find(board);
    if (found == blocks_.end() || !database_) return 0;
    const std::vector<Block>& blocks = found->second;
    const auto after = std::ranges::upper_bound(blocks, place, {}, &Block::first);
    size_t before = 0;
    for (auto block = blocks.begin(); block + 1 != after; ++block) before += block->count;
    const Block& own = *(after - 1);
    database_->run("SELECT COUNT(*) FROM standings WHERE board = ? AND place >= ? AND place < ?",
                   {board, own.first, place}, [&](const Database::Row& row) { before += std::stoull(row[0]); });
    return before;
}

std::vector<AccountIndex::Place> AccountIndex::top(const std::string& board, size_t most,
                                                   std::span<const Standing> rivals) const {
    std::vector<Place> accounts;
    // Reading this many accounts is enough, since rivals can only push accounts further down the
    // list.
    if (database_ && most > 0)
        database_->run("SELECT token, score, at FROM standings WHERE board = ? ORDER BY place LIMIT CAST(? AS INTEGER)",
                       {board, std::to_string(most)}, [&](const Database::Row& row) {
                           accounts.push_back({row[0], {std::stoll(row[1]), std::stoll(row[2])}});
                       });
    std::vector<Place> places;
    auto account = accounts.begin();
    // Both lists are in the board's order, so one pass merges them. Accounts of 90 and 70 points
    // and a rival of 80 give 90, 80, 70, which a limit of 2 cuts to 90 and 80. A rival's entry has
    // an empty token and its index in rivals.
    for (const size_t rival : rivalOrder(rivals)) {
        for (; account != accounts.end() && !rivalFirst(rivals[rival], account->standing); ++account)
            places.push_back(std::move(*account));
        places.push_back({"", rivals[rival], rival});
    }
    for (; account != accounts.end(); ++account) places.push_back(std::move(*account));
    if (places.size() > most) places.resize(most);
    return places;
}

// Gives nothing for an account that is not on the board, and likewise before open or when the
// query fails.
std::optional<AccountIndex::Standing> AccountIndex::standingOf(const std::string& board,
                                                               const std::string& token) const {
    std::optional<Standing> standing;
    if (database_)
        database_->run("SELECT score, at FROM standings WHERE board = ? AND token = ?", {board, token},
                       [&](const Database::Row& row) {
                           standing = Standing{std::stoll(row[0]), std::stoll(row[1])};
                       });
    return standing;
}

// Places start at 1, and 0 means that the account has no standing on the board. With 552 accounts
// and 3 rivals ahead it is 556th.
size_t AccountIndex::placeOf(const std::string& board, const std::string& token,
                             std::span<const Standing> rivals) const {
    const std::optional<Standing> standing = standingOf(board, token);
    if (!standing) return 0;
    const size_t rivalsBefore = static_cast<size_t>(
        std::ranges::count_if(rivals, [&](const Standing& rival) { return rivalFirst(rival, *standing); }));
    return accountsBefore(board, placeText(*standing, token)) + rivalsBefore + 1;
}

std::optional<AccountIndex::Place> AccountIndex::justAhead(const std::string& board, const std::string& token,
                                                           std::span<const Standing> rivals) const {
    const std::optional<Standing> standing = standingOf(board, token);
    if (!standing) return std::nullopt;
    std::optional<Place> account, rival;
    // database_ needs no test here: without it standingOf would have found nothing.
    database_->run("SELECT token, score, at FROM standings WHERE board = ? AND place < ? ORDER BY place DESC LIMIT 1",
                   {board, placeText(*standing, token)}, [&](const Database::Row& row) {
                       account = Place{row[0], {std::stoll(row[1]), std::stoll(row[2])}};
                   });
    // The order runs from best to worst, so the last rival to pass the test is the nearest one
    // ahead.
    for (const size_t at : rivalOrder(rivals))
        if (rivalFirst(rivals[at], *standing)) rival = Place{"", rivals[at], at};
    if (!account) return rival;
    // Of the two, the later: a sample player that goes before the account is further ahead.
    if (!rival || rivalFirst(rival->standing, account->standing)) return account;
    // With 80 points, an account of 100 and a rival of 90 ahead, the rival stands between the two
    // and is returned.
    return rival;
}

// A board without accounts has no entry and gives 0.
int64_t AccountIndex::total(const std::string& board) const {
    const auto found = totals_.find(board);
    return found != totals_.end() ? found->second : 0;
}

size_t AccountIndex::accountsOn(const std::string& board) const {
    const auto found = accounts_.find(board);
    return found != accounts_.end() ? found->second : 0;
}

// For a counted member held as an object the number is its key count, so 3 finds the accounts with
// three keys. Rows whose number is NULL match nothing.
std::vector<std::string> AccountIndex::tokensWhere(const std::string& member, int64_t number) const {
    std::vector<std::string> tokens;
    if (database_)
        database_->run("SELECT token FROM accountMembers WHERE member = ? AND number = CAST(? AS INTEGER)",
                       {member, std::to_string(number)}, [&](const Database::Row& row) { tokens.push_back(row[0]); });
    return tokens;
}

// Names have to match byte for byte, so case matters. Several accounts can share a name, as the
// token is part of the table's key.
std::vector<std::string> AccountIndex::tokensNamed(std::string_view member, const std::string& name) const {
    std::vector<std::string> tokens;
    if (database_)
        database_->run("SELECT token FROM accountNames WHERE member = ? AND name = ?", {member, name},
                       [&](const Database::Row& row) { tokens.push_back(row[0]); });
    return tokens;
}

// Finds the member whatever its value, those with a NULL number included. Orders are the
// exception: keptOf leaves them out, so asking for them finds nobody.
std::set<std::string> AccountIndex::tokensWith(std::string_view member) const {
    std::set<std::string> tokens;
    if (database_)
        database_->run("SELECT token FROM accountMembers WHERE member = ?", {member},
                       [&](const Database::Row& row) { tokens.insert(row[0]); });
    return tokens;
}

// Answers from the counters in memory and returns a copy, which later changes do not touch.
std::map<std::string, size_t> AccountIndex::keyCounts(const std::string& member) const {
    const auto found = keyCounts_.find(member);
    return found != keyCounts_.end() ? found->second : std::map<std::string, size_t>();
}

// The test for more than 0 leaves out empty objects and rows without a number, so the list can be
// shorter than asked. Of equal counts the greater token comes first.
std::vector<std::string> AccountIndex::mostKeys(const std::string& member, size_t most) const {
    std::vector<std::string> tokens;
    if (database_)
        database_->run(
            "SELECT token FROM accountMembers WHERE member = ? AND number > 0 ORDER BY number DESC, token DESC "
            "LIMIT CAST(? AS INTEGER)",
            {member, std::to_string(most)}, [&](const Database::Row& row) { tokens.push_back(row[0]); });
    return tokens;
}

}  // namespace service
