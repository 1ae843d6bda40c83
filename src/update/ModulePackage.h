#pragma once

#include <optional>
#include <string>

/// What the hall holds a downloaded module's folder to. An unpacked package becomes the module only when it plays as
/// the module's start and its saves read it; the folder that it becomes carries a record of its files, and before each
/// start it must still hold them as the record says. Folders are absolute paths.
namespace module_package {

/// Beside the folder's "GameResources", where no search path of the module reaches.
inline constexpr const char* kRecordFile = "files.record";

/// Why the folder would not play as module `package`, in words that name what is wrong with it; empty when it would.
/// Its feature table loads as the start loads it and names this module and, where `installed` (the folder of the
/// version that it replaces; empty for none) holds a game, the same game, whose saves the player has. The game holds
/// what a baked game holds, every table that the game's loaders read and every table and scene of the installed
/// version; each table loads as the table loader reads it and each scene as the scene reader reads it.
std::string fault(const std::string& folder, const std::string& package, const std::string& installed = {});

/// Why the folder is not the game that the hall's list calls `gameName`, in words that name both; empty when it is, or
/// when the list gives no name. A first download has no installed version to be held to, and another game under the
/// module's name would stand in its place and have every genuine version refused as another game.
std::string listedFault(const std::string& folder, const std::string& gameName);

/// Writes the folder's record of its files, as the module's `version`: the size of each, and the digest of those that
/// the game reads as data, which a byte changed spoils without changing their size. It touches nothing but files, so it
/// may run on a task of the pool. False when the folder holds no feature table or the record could not be written.
bool writeRecord(const std::string& folder, int version);

/// The version that the folder's record was written as, by which an installed module is known from its own folder
/// when the hall's settings are lost: 1 for a record of an older hall, which kept none; nothing for a folder with no
/// record or one whose count of files does not read. The folder must prove it: 0, none installed, where it no longer
/// holds what the record lists or the record's digest does not bind the version to those files.
std::optional<int> recordedVersion(const std::string& folder);

/// Why the folder no longer holds what its record says, in words that name the file; empty when it does. Null when it
/// has no record, as a module installed before the hall kept one.
std::optional<std::string> recordFault(const std::string& folder);

}  // namespace module_package
