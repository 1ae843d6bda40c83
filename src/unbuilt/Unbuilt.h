#pragma once

#include <string_view>

/// What the game already calls and nobody has written yet. Such an operation says so and answers "nothing".
namespace unbuilt {

/// Logs, once per name, that the operation is missing.
void note(std::string_view operation);

/// For an operation that would open a screen: logs it and tells the player that it is not available.
void screen(std::string_view name);

}  // namespace unbuilt
