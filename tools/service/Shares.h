#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace service {

using Json = nlohmann::json;
class Store;

/// The most bytes that one account keeps: its row, its orders, open and settled, and its files (cloud saves, named and
/// inspected saves, replays and fights' files) together. Thousands of the game's saves, and twice the largest request,
/// so that no visitor fills the disk.
inline constexpr uintmax_t kMostBytesOfAnAccount = 16 << 20;
/// What the refusal of a call that would pass it says.
inline constexpr const char* kNoRoomLeft =
    "This account keeps 16 MiB at most, its saves, replays and all else together, and this would pass that. Nothing "
    "was kept.";

/// What one account may keep, and each list that every player reads: the store holds each commit to them, so that
/// whatever route writes a row, a file or an entry, nothing that one visitor sends costs the disk, or another player's
/// call, more than its share.
class Shares {
public:
    /// A section whose members every player reads at once, as a list: how many it keeps and how long each may be, as
    /// the store writes it.
    struct SharedList {
        std::string_view section;
        size_t mostEntries;
        size_t longestEntry;
    };
    /// The replays that the replay screen lists, of every player: many times the replays that a player looks through,
    /// each a line of details. The others follow the game's tables, a tower's floors and the bosses, and are bounded
    /// here only against a table that grows.
    static constexpr SharedList kSharedLists[] = {
        {"replays", 1000, 2 << 10},
        {"towerFirstClears", 1000, 256 << 10},
        {"worldBoss", 1000, 1 << 10},
    };
    static const SharedList* sharedList(std::string_view section);

    /// The keys of the files that the account's row names, each once.
    static std::vector<std::string> filesOf(const Json& account);
    /// The files that an account named when their bytes were counted, as one text, and their bytes.
    struct Counted {
        std::string files;
        uintmax_t bytes = 0;
    };
    /// What the account keeps: `rowBytes` of its row, its open orders and its files as they are now. With `counted`,
    /// the files are counted only when the account names others than it holds, and it holds them after: a file's key
    /// is made of its bytes, so that the same keys need no look at the disk.
    static uintmax_t bytesOf(const Store& store, const Json& account, size_t rowBytes, Counted* counted = nullptr);

    /// Why a list's entry of `entryBytes`, or its `entries` where it held `entriesBefore`, is beyond it; none when not.
    static std::optional<std::string> beyondList(const SharedList& list, size_t entryBytes, size_t entries,
                                                 size_t entriesBefore);
};

}  // namespace service
