#pragma once

#include <string>
#include <string_view>

namespace service {

// In lower-case hexadecimal.
std::string md5(std::string_view text);
std::string sha256(std::string_view text);
/// The MD5 of the salt and then the bytes of the open file, read a piece at a time; empty when it cannot be read.
std::string md5OfFile(std::string_view salt, int file);
/// The SHA-256 of the bytes of the open file, in the same way.
std::string sha256OfFile(int file);

/// What names an account in the service's log in place of its token, which is a secret: the start of its SHA-256, by
/// which an operator finds the row (`sha256` of each token) without the log handing the login to whoever reads it.
std::string tokenMark(std::string_view token);

/// So many bytes from the system's random source, in lower-case hexadecimal.
std::string randomHex(size_t bytes);

/// Empty for text that is not Base64.
std::string fromBase64(std::string_view text);

}  // namespace service
