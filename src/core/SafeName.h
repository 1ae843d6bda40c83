#pragma once

#include <string>
#include <string_view>

// Checks for outside text that is about to become a path or a part of a URL.

/// One path component: not empty, not "." or "..", at most 255 bytes, no separator or control character.
bool isPlainName(std::string_view name);

/// The name when it is plain, else the fallback: for a picture or file that the service names.
std::string plainNameOr(std::string_view name, std::string_view fallback);

/// Plain names joined by '/', so that it cannot leave the folder it is appended to.
/// One trailing '/' is allowed, as archives write it for folders.
bool isSafeRelativePath(std::string_view path);

/// Escapes everything but letters, digits and "-._~": for a URL segment or a form value.
std::string percentEncode(std::string_view text);
