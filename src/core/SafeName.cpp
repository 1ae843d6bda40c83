/*
 * Tests names and paths byte by byte before they are used, and escapes text for URLs; the path
 * test applies the name test to each component.
 */
#include "core/SafeName.h"

#include <algorithm>

#include <fmt/format.h>

bool isPlainName(std::string_view name) {
    constexpr std::size_t kMaxNameLength = 255;
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    // Taken as unsigned, the bytes of UTF-8 letters lie above the blank; as signed ones they would
    // count as control characters.
    return std::ranges::none_of(name, [](unsigned char c) { return c < ' ' || c == '\x7F' || c == '/' || c == '\\'; });
}

std::string plainNameOr(std::string_view name, std::string_view fallback) {
    return std::string(isPlainName(name) ? name : fallback);
}

bool isSafeRelativePath(std::string_view path) {
    // Only one slash goes: "a//" still ends in an empty component and fails, as does a leading
    // slash.
    if (path.ends_with('/')) path.remove_suffix(1);
    for (auto slash = path.find('/'); slash != path.npos; slash = path.find('/')) {
        if (!isPlainName(path.substr(0, slash))) return false;
        path.remove_prefix(slash + 1);
    }
    return isPlainName(path);
}

std::string percentEncode(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alphanumeric || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            // The cast keeps a byte such as 0xC3 from being formatted as a negative number.
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}
