#include "service/Shares.h"

#include <fmt/format.h>

#include <functional>
#include <set>

namespace service {
namespace {

/// The member of an account whose entries are rows of their own.
constexpr const char* kOrders = "orders";

}  // namespace

const Shares::SharedList* Shares::sharedList(std::string_view section) {
    for (const SharedList& list : kSharedLists)
        if (list.section == section) return &list;
    return nullptr;
}

std::vector<std::string> Shares::filesOf(const Json& account) {
    std::set<std::string> files;
    if (!account.is_object()) return {};
    const auto add = [&](const Json& key) {
        if (key.is_string()) files.insert(key.get<std::string>());
    };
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

uintmax_t Shares::bytesOf(const Store& store, const Json& account, size_t rowBytes) {
    uintmax_t bytes = rowBytes;
    if (const auto orders = account.is_object() ? account.find(kOrders) : account.end();
        orders != account.end() && orders->is_object())
        for (const Json& order : *orders) bytes += toText(order).size();
    for (const std::string& key : filesOf(account)) bytes += store.blobSize(key);
    return bytes;
}

std::optional<std::string> Shares::beyondList(const SharedList& list, size_t entryBytes, size_t entries,
                                              size_t entriesBefore) {
    if (entryBytes > list.longestEntry)
        return fmt::format(
            "An entry of the list of {} holds {} bytes at most, and this one would hold {}. Nothing was "
            "kept.",
            list.section, list.longestEntry, entryBytes);
    if (entries > list.mostEntries && entries > entriesBefore)
        return fmt::format("The list of {} keeps {} entries at most. Nothing was kept.", list.section,
                           list.mostEntries);
    return std::nullopt;
}

}  // namespace service
