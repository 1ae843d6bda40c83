#include "service/Store.h"

#include <fmt/format.h>

#include <malloc.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "service/Database.h"
#include "service/Digests.h"
#include "service/StoreRows.h"

namespace service {

using namespace rows;

namespace {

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

}  // namespace

void Store::noteUnreadable(const std::string& token, std::string why) const {
    if (!unreadable_.insert(token).second) return;
    fmt::print(stderr,
               "[service] to mend by hand: the account {}'s row in {} {}: it is left as it is, and nothing that names "
               "it goes to another account\n",
               tokenMark(token), (folder_ / kDatabaseName).string(), why);
    unreadableWhy_[token] = std::move(why);
}

bool Store::isUnreadable(const std::string& token) const {
    hold(token);
    return unreadable_.contains(token);
}

std::string Store::unreadableWhy(const std::string& token) const {
    if (!isUnreadable(token)) return {};
    const auto why = unreadableWhy_.find(token);
    return why != unreadableWhy_.end() ? why->second : "cannot be read";
}

void Store::setAsideHollowRows() {
    // The accounts that a login made, which the numbers lead to: none of them is empty. Those that the devices'
    // section leads to came in by a login that wrote in them their time and their device, whatever else a hand took.
    std::set<std::string> booked, ofDevices;
    for (const char* book : {kVisitorBook, kPhoneBook})
        if (const Json& numbers = peek(book); numbers.is_object())
            for (const auto& [number, token] : numbers.items())
                if (token.is_string()) booked.insert(token.get<std::string>());
    if (const Json& devices = peek(kDeviceAccounts); devices.is_object())
        for (const auto& [device, token] : devices.items())
            if (token.is_string()) ofDevices.insert(token.get<std::string>());
    std::vector<std::string> hollow;
    for (const auto& [token, account] : accounts_.items()) {
        std::string why;
        if (!booked.contains(token) && !ofDevices.contains(token))
            continue;
        else if (account.empty())
            why = "is empty, where the service writes its records";
        else if (!ofDevices.contains(token))
            continue;
        else if (!account.contains("createTime"))
            why = "holds no createTime, which the service writes in every account it makes";
        else if (!account.contains(kVisitorDevice))
            why =
                fmt::format("names no {}, though the section {} leads a device to it", kVisitorDevice, kDeviceAccounts);
        if (why.empty()) continue;
        noteUnreadable(token, std::move(why));
        hollow.push_back(token);
    }
    for (const std::string& token : hollow) {
        accounts_.erase(token);
        touchedAccounts_.erase(token);
        if (const auto at = heldAt_.find(token); at != heldAt_.end()) {
            heldOrder_.erase(at->second);
            heldAt_.erase(at);
        }
    }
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

const Json* Store::peekAccountRow(const std::string& token) const {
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

Json* Store::accountRow(const std::string& token) {
    if (!hold(token)) return nullptr;
    const auto found = accounts_.find(token);
    if (found == accounts_.end()) return nullptr;
    touchedAccounts_.insert(token);
    markInUse(token);
    return &*found;
}

Json& Store::addAccountRow(const std::string& token, Json account) {
    if (hold(token) || accounts_.contains(token) || writtenAccounts_.contains(token)) replacedAccounts_.insert(token);
    touchedAccounts_.insert(token);
    allOrdersOf_.insert(token);
    markInUse(token);
    noteHeld(token);
    return accounts_[token] = std::move(account);
}

Json& Store::accountRows() {
    holdAll();
    allAccountsTouched_ = true;
    return accounts_;
}

const Json* Store::accountRowWhere(const std::string& member, int64_t number) const {
    const auto holds = [&](const Json& account) {
        const auto found = account.find(member);
        return found != account.end() && wholeNumber(*found) == number;
    };
    for (const std::string& token : index_.tokensWhere(member, number))
        if (hold(token))
            if (const Json& account = accounts_.at(token); holds(account)) return &account;
    return nullptr;
}

Json* Store::otherAccountRow(const std::string& token) {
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

const Json& Store::allAccountRows() const {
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

}  // namespace service
