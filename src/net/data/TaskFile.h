#pragma once

#include <json/value.h>

#include <optional>
#include <string>

/// The files of the daily tasks' progress: Base64 of the JSON text and a digest that ties it to game and account.
namespace taskfile {

/// What a daily task counts: its "dayTaskType", and in the progress file its "taskEvent". The client counts 4 to 8 and
/// 11 itself; the service counts the others.
enum Event {
    kBoughtWithGold = 2,
    kBoughtWithMoney = 3,
    kGeneralLevel = 4,
    kGoodsReceived = 5,
    kForged = 6,
    kSceneReached = 7,
    kMoneySpent = 8,
    kMallBought = 9,
    /// Counted in fen, shown in whole yuan.
    kRecharged = 10,
    kClientCounted11 = 11,
    kMallBought12 = 12
};  // 11 has no counter of its own yet, and 12 counts in the mall as 9 does

/// Files of the older layout, whose digest names no account.
inline constexpr const char* kLegacyProgress = "task.txt";
inline constexpr const char* kLegacyArchive = "taskInfo";

std::string progressName();
/// Holds a copy of the progress for each save slot.
std::string archiveName();

bool exists(const std::string& name);
/// Null for a missing file. Nothing for one whose digest is wrong, which is reported.
std::optional<Json::Value> readChecked(const std::string& name);
/// Null in both cases.
Json::Value read(const std::string& name);
bool write(const std::string& name, const Json::Value& value);
void remove(const std::string& name);

/// The current progress. That of the older layout is moved over first.
std::optional<Json::Value> readProgress();
/// The progress as the activity records see it: that of the older layout while it holds any, read but not moved.
Json::Value readProgressOrLegacy();

/// Keeps the current progress in the slot archive under a save slot, moving the older layout over.
void saveSlot(int slot);
/// Makes the progress that a save slot was saved with the current one; null when the slot has none.
void loadSlot(int slot);
/// Removes the files of the older layout that still hold something.
void removeLegacy();

}  // namespace taskfile
