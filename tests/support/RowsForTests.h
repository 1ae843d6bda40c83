#pragma once

#include <cstdint>
#include <string>

#include "service/Store.h"

namespace service {

/// The tests' door to the rows of the accounts as the store keeps them: to plant a row that a hand damaged or cut
/// down, to write a record by hand as an older service or an operator did, and to read what a call stored. The
/// service's own code has no such door: a route reaches an account as an `Account` or an `OtherAccount`
/// (`service/Call.h`), and its members through the records' accessors of `service/Ledger.h`.
class RowsForTests {
public:
    explicit RowsForTests(Store& store) : store_(store) {}

    /// The account with that token, or null. It counts as in use lately.
    Json* account(const std::string& token) const { return store_.accountRow(token); }
    /// Replaces any account of that token.
    Json& addAccount(const std::string& token, Json account) const {
        return store_.addAccountRow(token, std::move(account));
    }
    /// The account to read, or null; nothing is compared for it.
    const Json* peekAccount(const std::string& token) const { return store_.peekAccountRow(token); }
    /// The account to change as another player's call would: it does not count as in use.
    Json* otherAccount(const std::string& token) const { return store_.otherAccountRow(token); }
    /// An account whose member is that whole number, or null.
    const Json* accountWhere(const std::string& member, int64_t number) const {
        return store_.accountRowWhere(member, number);
    }
    /// Token to account, every one read into memory and compared at the commit.
    Json& accounts() const { return store_.accountRows(); }
    /// The same, to read: nothing is compared for it.
    const Json& allAccounts() const { return store_.allAccountRows(); }

private:
    Store& store_;
};

}  // namespace service
