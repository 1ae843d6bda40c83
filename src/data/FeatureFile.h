#pragma once

#include <optional>
#include <string>

namespace Json {
class Value;
}

/// The module's "/function.txt", as the start of the game reads it. The hall asks the same questions before it lets a
/// folder become a module and before it starts one, since the start ends the game on a file it cannot load.
namespace feature_file {

/// The text that loading the feature table would read now, for the module that the hall has chosen in game-hall mode.
std::optional<std::string> read();

/// Why loading this text would end the game, or null when it loads; `keys` gets what it holds.
const char* refusal(const std::optional<std::string>& text, Json::Value* keys = nullptr);

}  // namespace feature_file
