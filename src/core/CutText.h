#pragma once

#include <string>

/// At most `bytes` bytes, without splitting a character.
inline std::string cutText(const std::string& text, size_t bytes) {
    while (bytes > 0 && bytes < text.size() && (text[bytes] & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}
