#pragma once

#include <optional>
#include <string>

namespace Json {
class Value;
}

/// The module's "/function.txt", as the start of the game reads it. The hall asks the same questions before it lets a
/// folder become a module and before it starts one, since the start ends the game on a file it cannot load.
namespace feature_file {

/// Where a module's files lie: the folder that holds its "GameResources", as a resource name, in the writable
/// directory or in the application's.
struct Folder {
    std::string root;
    bool writable = false;
};

/// The folder of the module that the hall has chosen; null outside the hall, or when its name could lead outside.
std::optional<Folder> moduleFolder();

/// The text that loading the feature table would read now, for the module that the hall has chosen in game-hall mode.
std::optional<std::string> read();

/// Why loading this text would end the game, or null when it loads; `keys` gets what it holds.
const char* refusal(const std::optional<std::string>& text, Json::Value* keys = nullptr);

/// Why the game would not start from this folder, or empty when it would: its feature table does not load as the start
/// loads it, or the game that the table names lacks what a baked game holds.
std::string fault(const std::optional<Folder>& folder);

}  // namespace feature_file
