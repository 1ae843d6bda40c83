#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace service {

using Json = nlohmann::json;
class Database;

/// What the store keeps beside each account's row, written in the same transaction as the row: a row for each of its
/// members, with its value where that is a whole number; how many keys its counted members hold; and its standing on
/// each board that ranks it. A call that finds, counts or ranks accounts reads these, and then only the accounts that
/// it answers with, never every account's row.
///
/// A board's places are read from an index of its standings, best first; where an account stands comes from counts
/// kept in memory for blocks of a few hundred places each, and a count of the places in its own block, so that neither
/// costs more with the accounts on the board.
class AccountIndex {
public:
    /// What an account has on a board: the higher score first, and of equal scores who reached it first.
    struct Standing {
        int64_t score = 0;
        int64_t at = 0;
        bool operator==(const Standing&) const = default;
    };
    /// An account's standings, by board; a board that it has no positive score on does not rank it.
    using Standings = std::map<std::string, Standing>;
    /// What the service's features rank: an account's standings, as they read from it alone. Its `version` changes
    /// with what `of` keeps, so that a folder whose standings another rule made has them made again as it opens.
    struct Rule {
        int version = 0;
        std::function<Standings(const Json& account)> of;
    };
    /// A place on a board: an account's, or, with no token, the board's own sample player `rivals[rival]`.
    struct Place {
        std::string token;
        Standing standing;
        size_t rival = 0;
    };

    /// What is kept beside one account's row: each of its members (but its orders, which are rows already) with its
    /// value where that is a whole number, the keys of its counted members, and its standings.
    struct Kept {
        std::map<std::string, std::optional<int64_t>> members;
        std::map<std::string, std::set<std::string>> keys;
        std::map<std::string, std::string> names;
        Standings standings;
    };

    /// The achievements, which the game's achievement screen counts over every player.
    static constexpr std::string_view kCountedMembers[] = {"achievements"};
    /// The names that an account is found by: the rankings' name, which no two accounts share.
    static constexpr std::string_view kNamedMembers[] = {"rankingName"};

    /// With no rule, no account has a standing.
    AccountIndex();
    explicit AccountIndex(Rule rule);

    Kept keptOf(const Json& account) const;

    /// Makes, all or nothing each, what a file of an older service lacks: the rows of every account's members and
    /// names, and the standings where the file has none or another rule's. Without a rule, it leaves the file's
    /// standings to be made again by the next store that has one, since its own writes would not keep them.
    [[nodiscard]] bool open(Database& database);
    /// Makes again, all or nothing each, a table that holds other rows than the accounts' call for (`kept`, by token),
    /// or a row that no write of the store would, as one emptied or mended by hand; the indexes that find its rows too.
    /// The rows of the `unreadable` accounts, whose own rows cannot be read, are left out of the count.
    [[nodiscard]] bool mend(const std::unordered_map<std::string, Kept>& kept, const std::set<std::string>& unreadable);
    /// For the counted members of a file whose service kept no count of their keys: writes it, from the accounts that
    /// the rows hold (token to account).
    [[nodiscard]] bool countKeysBesideRows(const Json& accounts);
    /// Once every account written is counted (`count`): the blocks of each board's places, from its index.
    [[nodiscard]] bool countPlaces();
    void close() { database_ = nullptr; }

    /// Writes, within the store's transaction, what differs between what was kept of the account and what is now.
    [[nodiscard]] bool write(const std::string& token, const Kept* before, const Kept& now);
    /// Counts what a commit wrote of an account, or what was read of it as the store opened (no `before`).
    void count(const std::string& token, const Kept* before, const Kept* now);
    /// Once a commit's accounts are all counted: splits the blocks that grew beyond their size, by the rows that the
    /// commit wrote.
    void splitFullBlocks();

    /// The tokens of the accounts whose member `member` is the whole number `number`.
    std::vector<std::string> tokensWhere(const std::string& member, int64_t number) const;
    /// The tokens of the accounts whose member `member`, one of `kNamedMembers`, is the text `name`.
    std::vector<std::string> tokensNamed(std::string_view member, const std::string& name) const;
    /// The tokens of the accounts with that member.
    std::set<std::string> tokensWith(std::string_view member) const;
    /// For a counted member: how many accounts hold each of its keys, as the last commit wrote them.
    std::map<std::string, size_t> keyCounts(const std::string& member) const;
    /// For a counted member: the tokens of the accounts that hold the most of its keys, up to `most`, the most first.
    std::vector<std::string> mostKeys(const std::string& member, size_t most) const;

    /// The first `most` places of the board, among them its sample players `rivals`, in their order: the higher score
    /// first, of equal ones who reached it first, and of those a sample player before an account, accounts by token.
    std::vector<Place> top(const std::string& board, size_t most, std::span<const Standing> rivals = {}) const;
    /// The account's standing on the board, as the last commit wrote it.
    std::optional<Standing> standingOf(const std::string& board, const std::string& token) const;
    /// Where the account stands on the board, among its sample players too, from 1; 0 when it is not on it.
    size_t placeOf(const std::string& board, const std::string& token, std::span<const Standing> rivals = {}) const;
    /// The place just ahead of the account's; none when it leads or is not on the board.
    std::optional<Place> justAhead(const std::string& board, const std::string& token,
                                   std::span<const Standing> rivals = {}) const;
    /// The scores of every account on the board, summed.
    int64_t total(const std::string& board) const;
    /// How many accounts the board ranks.
    size_t accountsOn(const std::string& board) const;

private:
    /// Of the places on a board, from `first` on, those before the next block's first.
    struct Block {
        std::string first;
        size_t count = 0;
    };
    /// Logs that the table is made again.
    static bool remade(const char* table);
    bool indexMembers();
    bool indexNames();
    bool indexStandings();
    void place(const std::string& board, const std::string& place, int change);
    /// In two halves of the places that the rows hold; false when it cannot be.
    bool split(std::vector<Block>& blocks, size_t at, const std::string& board);
    /// How many accounts' places on the board come before `place`.
    size_t accountsBefore(const std::string& board, const std::string& place) const;

    Rule rule_;
    Database* database_ = nullptr;
    /// Of each counted member, accounts by key, as written.
    std::map<std::string, std::map<std::string, size_t>, std::less<>> keyCounts_;
    /// Of each board: the scores summed, the accounts on it, and the blocks of its places, the first block from the
    /// least place on.
    std::map<std::string, int64_t, std::less<>> totals_;
    std::map<std::string, size_t, std::less<>> accounts_;
    std::map<std::string, std::vector<Block>, std::less<>> blocks_;
    /// Boards with a block to split after the commit.
    std::set<std::string> full_;
    bool placesCounted_ = false;
};

}  // namespace service
