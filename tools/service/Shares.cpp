/*
 * Holds a commit to the bytes that one account may keep and to the bounds of the lists that every
 * player reads. `Store::commit` hands its pending writes to `beyondShares` before the database
 * sees them, and a text in return makes it undo them and drop its staged files. The check sets
 * what the store holds in memory, already changed, against the `written...` maps, which still tell
 * the last commit. File sizes and settled orders' bytes are remembered by account, and
 * `noteSettledRows` keeps the latter true after a write.
 */
#include "service/Shares.h"

#include <fmt/format.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "service/Database.h"
#include "service/Store.h"
#include "service/StoreRows.h"

namespace service {

using rows::kOrders;

// Null means that the section has no bounds here, and `beyondShares` lets its members pass.
const Shares::SharedList* Shares::sharedList(std::string_view section) {
    for (const SharedList& list : kSharedLists)
        if (list.section == section) return &list;
    return nullptr;
}

std::vector<std::string> Shares::filesOf(const Json& account) {
    // Sorted and without duplicates: a file named by two records counts once, and `bytesOf` can
    // compare the keys as one text, whatever their order in the row.
    std::set<std::string> files;
    if (!account.is_object()) return {};
    const auto add = [&](const Json& key) {
        if (key.is_string()) files.insert(key.get<std::string>());
    };
    // A record that is missing or a plain value names no files, rather than throwing.
    const auto each = [&](const char* name, const std::function<void(const Json&)>& take) {
        if (const auto found = account.find(name); found != account.end() && found->is_structured())
            for (const Json& value : *found) take(value);
    };
    // Cloud saves, by game and slot; named saves and inspected ones, by name or slot; fights' files, by game.
    each("cloudSaveFiles", [&](const Json& slots) {
        if (slots.is_object())
            for (const Json& key : slots) add(key);
    });
    each("namedSaveFiles", add);
    each("inspectedSaves", add);
    each("fightFiles", [&](const Json& fights) {
        if (fights.is_array())
            for (const Json& fight : fights)
                if (fight.is_object()) add(fight.value("file", Json()));
    });
    each("replays", [&](const Json& name) {
        if (name.is_string()) files.insert("replay/" + name.get<std::string>());
    });
    return {files.begin(), files.end()};
}

uintmax_t Shares::bytesOf(const Store& store, const Json& account, size_t rowBytes, Counted* counted) {
    uintmax_t bytes = rowBytes;
    if (const auto orders = account.is_object() ? account.find(kOrders) : account.end();
        orders != account.end() && orders->is_object())
        for (const Json& order : *orders) bytes += toText(order).size();
    const std::vector<std::string> files = filesOf(account);
    std::string named;
    for (const std::string& key : files) named.append(key).push_back('\n');
    // With a row of 2000 bytes, open orders of 300 and the same files remembered at 5000, this
    // gives 7300 without asking for any file's size.
    if (counted && counted->files == named) return bytes + counted->bytes;
    uintmax_t fileBytes = 0;
    for (const std::string& key : files) fileBytes += store.blobSize(key);
    if (counted) *counted = {std::move(named), fileBytes};
    return bytes + fileBytes;
}

std::optional<std::string> Shares::beyondList(const SharedList& list, size_t entryBytes, size_t entries,
                                              size_t entriesBefore) {
    if (entryBytes > list.longestEntry)
        return fmt::format(
            "An entry of the list of {} holds {} bytes at most, and this one would hold {}. Nothing was "
            "kept.",
            list.section, list.longestEntry, entryBytes);
    // A list already over its bound still takes changes that add nothing: with a bound of 1000,
    // going from 1000 to 1001 is refused, but 1005 staying 1005 passes.
    if (entries > list.mostEntries && entries > entriesBefore)
        return fmt::format("The list of {} keeps {} entries at most. Nothing was kept.", list.section,
                           list.mostEntries);
    return std::nullopt;
}

std::string Store::beyondShares(const std::vector<Write>& writes) const {
    std::set<std::string> anew;
    for (const Write& change : writes)
        if (change.kind == Write::SettledOrders) anew.insert(change.name);
    // Beyond its share, and more than it kept before, its replaced files still among them until the commit removes
    // them.
    const auto passes = [&](const std::string& token, size_t rowBytes) {
        const auto account = accounts_.find(token);
        if (account == accounts_.end()) return false;
        // Its settled orders are its own too, however many it has paid: counted as their rows hold them, but for
        // those of an account made anew, which go with the commit.
        const uintmax_t settled = anew.contains(token) ? 0 : settledBytes(token);
        const uintmax_t now = Shares::bytesOf(*this, *account, rowBytes, &filesCounted_[token]) + settled;
        if (now <= kMostBytesOfAnAccount) return false;
        // An account with no written row has nothing to shrink from, so being over is enough to
        // refuse it.
        const auto written = writtenAccounts_.find(token);
        if (written == writtenAccounts_.end()) return true;
        Json was = Json::parse(written->second, nullptr, false);
        if (const auto orders = writtenOrders_.find(token); orders != writtenOrders_.end())
            for (const auto& [id, text] : orders->second) was[kOrders][id] = Json::parse(text, nullptr, false);
        // An account over the limit may still shrink: from 18 MiB to 17 passes, from 17 to 18 does
        // not. The old state is counted without `filesCounted_`, which would otherwise be left
        // holding the old files.
        return now > Shares::bytesOf(*this, was, written->second.size()) + settled;
    };
    // A file written for this commit, or an open order, may pass the share where the row does not grow.
    std::set<std::string> grown;
    for (const Write& change : writes)
        if (change.kind == Write::Order && change.text && !change.settled) grown.insert(change.name);
    for (const Write& change : writes) {
        if (change.kind == Write::Member && change.text)
            if (const Shares::SharedList* list = Shares::sharedList(change.name)) {
                const auto members = writtenMembers_.find(change.name);
                const auto section = document_.find(change.name);
                const size_t before = members != writtenMembers_.end() ? members->second.size() : 0;
                // The section already holds the whole commit: with 998 entries written and 3 more
                // added, the first of them sees 1001 and is refused.
                const size_t now = section != document_.end() ? section->size() : 0;
                if (std::optional<std::string> why = Shares::beyondList(*list, change.text->size(), now, before))
                    return *why;
            }
        if (change.kind != Write::Account || !change.text) continue;
        const auto written = writtenAccounts_.find(change.name);
        const size_t before = written != writtenAccounts_.end() ? written->second.size() : 0;
        // Staged files are not told apart by account, so one of them has every account row written
        // in this commit measured.
        const bool grows = !stagedBlobs_.empty() || change.text->size() > before || grown.contains(change.name);
        // Measured here if at all, so that the loop below is left with accounts whose own row is
        // not written.
        grown.erase(change.name);
        if (grows && passes(change.name, change.text->size())) return kNoRoomLeft;
    }
    // Accounts whose orders alone changed.
    for (const std::string& token : grown)
        if (const auto written = writtenAccounts_.find(token);
            written != writtenAccounts_.end() && passes(token, written->second.size()))
            return kNoRoomLeft;
    return {};
}

uintmax_t Store::settledBytes(const std::string& token) const {
    if (const auto counted = settledBytes_.find(token); counted != settledBytes_.end()) return counted->second;
    uintmax_t bytes = 0;
    // The cast makes `length` count bytes, not characters: "é" is 2. `total` gives 0.0 where there
    // are no rows, and `strtoull` stops at the point.
    if (database_)
        database_->run("SELECT total(length(CAST(data AS BLOB))) FROM orders WHERE token = ? AND settled = 1", {token},
                       [&](const Database::Row& row) { bytes = std::strtoull(row[0].c_str(), nullptr, 10); });
    return settledBytes_[token] = bytes;
}

// Must run after the write succeeded and before `commit` moves the texts out of `writes`, as their
// sizes are read here.
void Store::noteSettledRows(const std::vector<Write>& writes, const std::set<OrderKey>& settled) {
    for (const Write& change : writes) {
        const auto counted = settledBytes_.find(change.name);
        // With no remembered sum there is nothing to adjust: `settledBytes` will read the rows
        // with this commit's among them.
        if (counted == settledBytes_.end()) continue;
        // A row settled now adds its bytes; one written again, or all of them gone with their account, is read anew.
        if (change.kind == Write::Order && change.settled && change.text && settled.contains({change.name, change.key}))
            counted->second += change.text->size();
        else if ((change.kind == Write::Order && change.settled) || change.kind == Write::SettledOrders)
            settledBytes_.erase(counted);
    }
}

}  // namespace service
