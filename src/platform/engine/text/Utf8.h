#pragma once

#include <string>
#include <string_view>

namespace engine::utf8 {

/// Malformed bytes become U+FFFD.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
/// In characters.
size_t length(std::string_view text);

}  // namespace engine::utf8
