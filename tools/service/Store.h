#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/FolderLock.h"
#include "service/AccountIndex.h"
#include "service/Shares.h"

namespace service {

class Database;
class KeptFiles;

/// What a name of `Store` that once handed out an account's row gives now: nothing, as the build stops at it.
struct RowNotHandedOut {};
template <class...>
inline constexpr bool kRowHandedOut = false;

/// What the service remembers, in an SQLite file of the data folder: each account in a row found by its token, and
/// each feature's data under a key of its own, a section whose members are rows too. Files hold what is too big.
///
/// An account is read from its row when it is first asked for, and leaves memory again once it has been idle while
/// `kAccountsHeld` others were used, so that the memory grows with the players of late and not with every account
/// that the folder keeps.
///
/// The handlers change the JSON in place. A commit writes, in one transaction, the rows that may have changed and
/// whose text did: those that the narrow accessors handed out, or all of them after a broad one.
///
/// Each record has a file of its own, with its rules: StoreAccounts.cpp, StoreOrders.cpp, StoreSections.cpp,
/// StoreLogins.cpp (the logins' books), StoreBlobs.cpp, StoreTables.cpp (the database's tables and their shapes) and
/// Shares.cpp (what each account may keep). Store.cpp opens the folder, checks what it holds against itself and
/// commits; StoreRows.h says how the records lie in the rows, for those files alone.
class Store {
public:
    /// Takes an order that is done with into its account's sums as the commit writes it, and says whether it is: an
    /// order that it takes leaves memory, and its row keeps it. `counted` says that the sums hold its payment already,
    /// as for an order read back from its row.
    using Settle = std::function<bool(Json& account, const std::string& id, Json& order, bool counted)>;
    /// What an account's own row says of its orders: how many it made, and how many of them `settle` took. Its rows of
    /// orders hold the settled ones and, of one that made any, its latest: a folder whose rows hold fewer lost them.
    struct OrdersNamed {
        int64_t made = 0, settled = 0;
    };
    using NameOrders = std::function<OrdersNamed(const Json& account)>;
    /// Where one of the account's records is of another shape than the service writes, as a hand left it: which, and
    /// where it leaves its shape, for the operator; empty where every record reads.
    using Misshapen = std::function<std::string(const Json& account)>;

    /// The books of the logins, sections whose members lead from a visitor's or a phone's number to its account.
    static constexpr const char* kVisitorBook = "visitors";
    static constexpr const char* kPhoneBook = "phones";
    /// The member of a visitor's account that names the device whose number it is: every account that has it was made
    /// by a login, and its number in the book leads to it.
    static constexpr const char* kVisitorDevice = "visitorDevice";

    /// The section that leads from each device to the account id that "/getaccountid" gave it, and the one that leads
    /// back from each id to its device.
    static constexpr const char* kAccountIds = "accountIds";
    static constexpr const char* kAccountIdDevices = "accountIdDevices";
    /// The section that leads from each device that a visitor's account is bound to (`kVisitorDevice`) to the last of
    /// them that it came into.
    static constexpr const char* kDeviceAccounts = "visitorDeviceAccounts";

    /// The section that keeps, for each device, the logins with no number that made it an account: a list of each
    /// one's "try" id, the "number" of its account and when it was "made". Each account so made names its try in its
    /// own member `kLoginTry`, so that the folder opens with the section made again from the accounts where it lost
    /// members; a member of another shape is refused by name as the folder opens.
    static constexpr const char* kLoginTries = "visitorLoginTries";
    static constexpr const char* kLoginTry = "loginTry";

    /// A section that holds no more than other records show, so that the folder opens with it made again from them
    /// where it lost members: a section whose members are another's the other way round (`byAccountMember` null),
    /// each member's text the key of the other's member that leads back; or one that leads from the text of a member
    /// of the accounts to an account that holds it. The folder check walks them all.
    struct HeldElsewhere {
        const char* section;
        const char* mirror;
        const char* byAccountMember;
    };
    static constexpr HeldElsewhere kHeldElsewhere[] = {
        {kAccountIds, kAccountIdDevices, nullptr},
        {kAccountIdDevices, kAccountIds, nullptr},
        {kDeviceAccounts, nullptr, kVisitorDevice},
    };

    /// Accounts kept in memory after a commit: the latest used. More than the players of a busy hour.
    static constexpr size_t kAccountsHeld = 1024;

    /// With no `settle`, every order stays in memory; with no `rule`, no account has a standing on any board; with no
    /// `nameOrders`, no account's row says how many orders it has.
    /// With `misshapen`, each account's records are read as the folder opens, and the operator is told of each that a
    /// hand left in another shape, which its calls are refused for.
    explicit Store(std::filesystem::path folder, Settle settle = {}, AccountIndex::Rule rule = {},
                   NameOrders nameOrders = {}, Misshapen misshapen = {});
    ~Store();

    /// Why the data folder's database cannot be used, naming the file, as when it cannot be read or is gone beside
    /// the files of its accounts; empty when it can. A store with a fault keeps nothing.
    const std::string& fault() const { return fault_; }
    /// Whether the token names an account whose row is there but cannot be read: it is no one's to take. A row that
    /// reads as an object and lacks what the service writes in every account it makes, as one that a hand emptied or
    /// cut down, is no more read than one that is no object: it would go on as a new player's.
    bool isUnreadable(const std::string& token) const;
    /// What is wrong with that row, for the operator; empty when it reads.
    std::string unreadableWhy(const std::string& token) const;

    /// An account's orders ("orders", order id to order) are rows of their own: those in memory are read from the
    /// account as any other member, and changed only through `order` and `dropOrder`. Those that `settle` took are only
    /// in their rows, so that neither a call's cost nor the memory grows with the orders that the account has paid.
    ///
    /// One order of the account, null when new; the account must exist. A settled order is read back from its row
    /// until the commit.
    Json& order(const std::string& token, const std::string& id);
    /// A copy of one order of the account, from memory or from its row; none when the account has none of that id.
    std::optional<Json> findOrder(const std::string& token, const std::string& id) const;
    /// Hands `each` the settled orders of the account that were paid ("paidAt", in seconds) from `first` to `last`,
    /// both included, as their rows keep them. The rows are found by that time, so that the walk costs what it finds
    /// and not what the account has paid.
    void settledOrdersPaid(const std::string& token, int64_t first, int64_t last,
                           const std::function<void(const Json& order)>& each) const;
    void dropOrder(const std::string& token, const std::string& id);
    /// The accounts as the last commit wrote them, and those made since.
    size_t accountCount() const;
    /// How many are in memory now.
    size_t heldAccountCount() const { return accounts_.size(); }
    /// How many times an account has been read from its row since the store opened.
    size_t accountRowsRead() const { return rowsRead_; }
    /// How many rows its commits have compared with their text as written since the store opened.
    size_t rowsCompared() const { return rowsCompared_; }
    /// Counts the account of the token, if there is one, as in use.
    void noteInUse(const std::string& token);
    /// Tokens of the accounts in use lately, the latest first; a few, whatever the number of accounts.
    const std::deque<std::string>& recentTokens() const { return recentTokens_; }

    /// One member of a feature's section, null when new.
    Json& entry(const std::string& section, const std::string& key);
    /// Takes one member out of a section, which is all that the commit compares of it.
    void dropEntry(const std::string& section, const std::string& key);
    /// A feature's section, whole: the commit compares every member of it.
    Json& section(const std::string& name);
    /// The same, to read; null when there is none.
    const Json& peek(const std::string& name) const;
    /// One member of a section, to read; null when there is none. Nothing is compared for it.
    const Json& peekEntry(const std::string& section, const std::string& key) const;

    /// What the service counts for its run alone, under a name of its own: never written nor compared, nor undone by a
    /// rollback, and empty again at the next start.
    Json& transient(const std::string& name) { return transient_[name]; }

    /// Everything but the accounts, each feature's data under a key of its own. All of it is compared at the commit.
    Json& document();
    /// For a member whose keys the store counts (`AccountIndex::kCountedMembers`): how many accounts hold each of its
    /// keys, as the last commit wrote them. The counts change as accounts are written, so that reading them reads no
    /// account.
    std::map<std::string, size_t> keyCounts(const std::string& member) const;
    /// For such a member: the tokens of the accounts that hold the most of its keys, up to `most` of them, the most
    /// first, as the last commit wrote them. Rows of their own keep each account's count, so that no other is read.
    std::vector<std::string> mostKeys(const std::string& member, size_t most) const;
    /// The boards that rank the accounts, as the last commit wrote them.
    const AccountIndex& index() const { return index_; }

    /// Moves what the database's log holds into its file, so that the file alone holds everything: at a clean stop,
    /// and when the service rests. A copy of the file alone is then whole.
    void checkpoint();

    /// Writes what has changed, all or nothing. On failure what was handed out is as it was at the last commit.
    /// Refuses what would pass an account's share or a shared list's bounds (`Shares`), and says why in
    /// `beyondShare`.
    [[nodiscard]] bool commit();
    /// Why the last commit was refused for what it would keep beyond its share, in words that a player may read;
    /// empty when it was not.
    const std::string& beyondShare() const { return beyondShare_; }
    /// Forgets the changes since the last commit, as when a call is refused halfway: what was handed out since is as
    /// it was then.
    void rollback();

    // Any text can be a key.
    std::optional<std::string> blob(const std::string& key) const;
    /// The file under the key, open to read; null when there is none. What is written under the key after does not
    /// change what it reads, as a file is replaced by another.
    std::shared_ptr<std::FILE> openBlob(const std::string& key) const;
    void removeBlob(const std::string& key) const;
    /// The bytes of the file under the key; 0 when there is none.
    uintmax_t blobSize(const std::string& key) const;
    /// Writes a file under a key that no committed row names yet, to take the place of `replaced` as the rows of the
    /// next commit name it: a rollback or a failed commit removes it again, and the commit removes `replaced`. The
    /// same bytes under the same key stay as they are. A file is written no other way, so that a refused call, which
    /// commits nothing, keeps no file either.
    [[nodiscard]] bool putBlobAtCommit(const std::string& key, const std::string& bytes, const std::string& replaced);

    /// The rows of the accounts are not handed out: a route reaches the caller's account by `call.account()`, another
    /// player's by `call.peekAccount`, `call.accountWhere` or, where it changes that row, `call.otherAccount`, a new
    /// one by `call.newAccount`, and their members through the records' accessors of `service/Ledger.h`. Each of the
    /// names that handed the raw JSON out stops the build with those words.
// clang-format off
#define QV_ROW_NOT_HANDED_OUT(name) \
    template <class... Any>         \
    RowNotHandedOut name(Any&&...) const { return refuseRow<Any...>(); }
    QV_ROW_NOT_HANDED_OUT(account)
    QV_ROW_NOT_HANDED_OUT(peekAccount)
    QV_ROW_NOT_HANDED_OUT(otherAccount)
    QV_ROW_NOT_HANDED_OUT(accountWhere)
    QV_ROW_NOT_HANDED_OUT(addAccount)
    QV_ROW_NOT_HANDED_OUT(accounts)
    QV_ROW_NOT_HANDED_OUT(allAccounts)
#undef QV_ROW_NOT_HANDED_OUT
    // clang-format on

private:
    /// Who reaches the rows of the accounts: the records' registry (`service/Registry.h`), the call as it hands the
    /// routes an `Account` or an `OtherAccount`, and the tests' door (`tests/support/RowsForTests.h`).
    friend struct Registry;
    friend struct Call;
    friend class RowsForTests;

    template <class... Any>
    static RowNotHandedOut refuseRow() {
        static_assert(kRowHandedOut<Any...>,
                      "an account's row is the records' registry's alone: reach the caller's account by "
                      "call.account(), another player's by call.peekAccount(token) or call.accountWhere(record, "
                      "number), one that the route changes by call.otherAccount(token), a new one by "
                      "call.newAccount(token), and their members through the accessors of service/Ledger.h");
        return {};
    }

    /// The account with that token, or null. It counts as in use lately.
    Json* accountRow(const std::string& token);
    /// Replaces any account of that token.
    Json& addAccountRow(const std::string& token, Json account);
    /// The account with that token to read, or null; nothing is compared for it.
    const Json* peekAccountRow(const std::string& token) const;
    /// The account with that token, or null, to change in a call of another player's: it does not count as in use.
    Json* otherAccountRow(const std::string& token);
    /// An account whose member `member` is the whole number `number`, to read, or null; any one of several. Rows of
    /// their own find it, so that the look-up reads its row alone.
    const Json* accountRowWhere(const std::string& member, int64_t number) const;
    /// Token to account, for a test that looks at them all: every account is read into memory, until the commit. No
    /// call of a client walks them: what ranks or counts them is kept beside their rows (`index`). All of them are
    /// compared at the commit.
    Json& accountRows();
    /// The same, to read: nothing is compared for it.
    const Json& allAccountRows() const;

    using Indexed = AccountIndex::Kept;
    /// One row to write; no text removes it. `SettledOrders` removes every settled order of the account `name`.
    struct Write {
        enum Kind { Account, Section, Member, Order, SettledOrders } kind;
        std::string name, key;
        std::optional<std::string> text;
        /// Of an order: its account's sums hold it, and it is not read into memory again.
        bool settled = false;
        /// Of a settled order: when it was paid (`paidAtOf`).
        std::string paidAt;
        /// Of an account that is written: what is kept beside its row.
        std::optional<Indexed> indexed;
    };

    [[nodiscard]] bool putBlob(const std::string& key, const std::string& bytes) const;

    /// A settled order read back from its row, and its text there.
    struct Reread {
        Json order;
        std::string text;
    };
    using OrderKey = std::pair<std::string, std::string>;

    /// The rows handed out since the last commit whose text differs from what was written; none is handed out after.
    /// With `settle`, the orders that it takes are among them, and their accounts.
    std::vector<Write> changes(bool settle);
    void diffAccount(const std::string& token, std::vector<Write>& writes) const;
    void diffOrder(const std::string& token, const std::string& id, bool settle, std::vector<Write>& writes);
    /// Every order of the account in memory, and those written that it no longer has.
    void diffOrders(const std::string& token, bool settle, std::vector<Write>& writes);
    void diffRereadOrders(bool settle, std::vector<Write>& writes);
    std::optional<std::string> settledRow(const std::string& token, const std::string& id) const;
    void diffSection(const std::string& name, std::vector<Write>& writes) const;
    void diffMember(const std::string& name, const std::string& key, std::vector<Write>& writes) const;
    /// Why the rows would keep more than an account's share or a shared list's bounds; empty when they would not. An
    /// account that grows is counted, with its files; a row that passed its share before a bound was kept may shrink.
    /// In Shares.cpp.
    std::string beyondShares(const std::vector<Write>& writes) const;
    /// What the rows of the account's settled orders hold, read once while the account is in memory and then kept up
    /// by the commits. In Shares.cpp.
    uintmax_t settledBytes(const std::string& token) const;
    /// Keeps those counts up once the writes are written.
    void noteSettledRows(const std::vector<Write>& writes, const std::set<OrderKey>& settled);
    bool write(const std::vector<Write>& writes);
    void undo(const std::vector<Write>& writes);
    /// Why the rows cannot be served, naming the table; empty when they can.
    [[nodiscard]] std::string load();
    /// Why the rows read disagree, as when a table was emptied or a row cut, naming the table and what it lacks;
    /// empty when they do not. `settledRows` counts each account's settled orders.
    std::string disagreement(const std::map<std::string, int64_t>& settledRows) const;
    /// How many rows of settled orders the account has, as written.
    int64_t settledRowsOf(const std::string& token) const;
    /// Makes again what the sections of `kHeldElsewhere` lack of the records that hold it; false when none lacked any.
    bool makeAgainWhatIsHeldElsewhere();
    /// Makes again the tries of `kLoginTries` that the accounts name and the section lacks, and names in each account
    /// the try that an older service kept in the section alone; false when nothing was made.
    bool makeAgainTheLoginTries();
    void importStateFile();
    void open();
    void refuse(std::string why);
    void noteUnreadable(const std::string& token, std::string why = "is no JSON object") const;
    /// Takes out of memory, as rows that cannot be read, the accounts whose rows lack what the service writes in
    /// every account it makes, before anything that opens the folder writes into them.
    void setAsideHollowRows();
    void markInUse(const std::string& token);
    /// Reads the account from its row unless it is in memory; false when there is none.
    bool hold(const std::string& token) const;
    /// Reads every account that is not in memory.
    void holdAll() const;
    /// Keeps the account in memory, as the latest used.
    void noteHeld(const std::string& token) const;
    /// Keeps what was written of an account just read from its row.
    void noteRead(const std::string& token, const Json& account) const;
    /// Lets the accounts used least lately leave memory, beyond `kAccountsHeld`, once all is written.
    void letIdleAccountsGo();
    std::filesystem::path blobFile(const std::string& key) const;
    void dropStagedBlobs();

    std::filesystem::path folder_;
    Settle settle_;
    NameOrders nameOrders_;
    Misshapen misshapen_;
    std::string fault_;
    /// The folder, held while the store is open: one service a folder. It goes after the database is closed.
    FolderLock hold_;
    /// Accounts whose rows cannot be read, logged once each, and what is wrong with each.
    mutable std::set<std::string> unreadable_;
    mutable std::map<std::string, std::string> unreadableWhy_;
    std::unique_ptr<Database> database_;
    /// The files of `blobs/` that the rows name, recorded in the database beside them. It goes before the database.
    std::unique_ptr<KeptFiles> files_;
    AccountIndex index_;

    Json document_ = Json::object();
    Json transient_ = Json::object();
    /// The accounts in memory, read from their rows as they are asked for.
    mutable Json accounts_ = Json::object();
    /// Whether every account of the rows is in memory, as after `accounts`.
    mutable bool allHeld_ = false;
    /// The tokens of the accounts in memory, the latest used last, and where each stands among them.
    mutable std::list<std::string> heldOrder_;
    mutable std::unordered_map<std::string, std::list<std::string>::iterator> heldAt_;
    /// The text of each row as written: an account in memory by its token; a section whole ("{}" for an object, whose
    /// members are rows of their own) and its members, by name and key.
    mutable std::unordered_map<std::string, std::string> writtenAccounts_;
    /// What was written beside each account in memory, by its token.
    mutable std::unordered_map<std::string, Indexed> writtenIndexed_;
    /// The rows of accounts, as written.
    size_t accountRows_ = 0;
    mutable size_t rowsRead_ = 0;
    mutable size_t rowsCompared_ = 0;
    /// The text of each order in memory as written, by the account's token and the order's id.
    mutable std::unordered_map<std::string, std::map<std::string, std::string>> writtenOrders_;
    std::map<std::string, std::string> writtenSections_;
    std::map<std::string, std::map<std::string, std::string>> writtenMembers_;

    bool allAccountsTouched_ = false, allSectionsTouched_ = false;
    std::set<std::string> touchedAccounts_, touchedSections_;
    std::set<std::pair<std::string, std::string>> touchedEntries_, touchedOrders_;
    /// Accounts whose orders are all compared: new ones, and those whose row held them.
    std::set<std::string> allOrdersOf_;
    /// Accounts made anew in place of one whose settled orders go with it.
    std::set<std::string> replacedAccounts_;
    /// Settled orders read back since the last commit; they leave memory at the next.
    std::map<OrderKey, Reread> reread_;
    /// The orders settled by the commit that is being written, which leave memory once it is.
    std::set<OrderKey> settling_;
    std::deque<std::string> recentTokens_;
    std::string beyondShare_;
    /// What the folder held as it opened, an older service's document or orders that it settles then, is taken
    /// whole, whatever an account's share: only what comes after is held to it.
    bool opened_ = false;
    /// The files of each account in memory as `beyondShares` last counted them.
    mutable std::unordered_map<std::string, Shares::Counted> filesCounted_;
    /// The bytes of the rows of each account's settled orders, as written, once `settledBytes` has read them.
    mutable std::unordered_map<std::string, uintmax_t> settledBytes_;
    /// The files written for the next commit, and those that it replaces.
    std::vector<std::string> stagedBlobs_, replacedBlobs_;
};

std::optional<std::string> readFile(const std::filesystem::path& file);

/// One line; broken UTF-8 is replaced.
std::string toText(const Json& value);

}  // namespace service
