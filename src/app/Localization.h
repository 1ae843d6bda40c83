#pragma once

#include <string>
#include <string_view>

/// The text that the player sees for a key; the key itself when no dictionary holds it.
std::string LL(std::string_view key);
