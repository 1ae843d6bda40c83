#pragma once

#include <string>
#include <string_view>

namespace service {

// In lower-case hexadecimal.
std::string md5(std::string_view text);
std::string sha256(std::string_view text);

/// So many bytes from the system's random source, in lower-case hexadecimal.
std::string randomHex(size_t bytes);

/// Empty for text that is not Base64.
std::string fromBase64(std::string_view text);

}  // namespace service
