/*
 * Converts between UTF-8 bytes and whole characters; both directions put U+FFFD in place of what
 * is no valid character.
 */
#include "platform/engine/text/Utf8.h"

#include <bit>
#include <cstdint>

namespace engine::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
/// By the number of bytes after the first: the smallest character that needs so many, and the first byte's mark.
constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
constexpr uint8_t kLeadMark[] = {0, 0xC0, 0xE0, 0xF0};

// Surrogates, 0xD800 to 0xDFFF, are no characters of their own.
bool isCharacter(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string result;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<uint8_t>(text[at++]);
        const int ones = std::countl_one(lead);
        // No leading one is ASCII; a single one is a continuation byte without a start.
        if (ones < 2 || ones > 4) {
            result += ones == 0 ? lead : kReplacement;
            continue;
        }
        char32_t c = lead & (0x7F >> ones);
        // A byte that breaks the sequence is left for the next round: E2 82 41 gives U+FFFD and
        // "A".
        int missing = ones - 1;
        for (; missing > 0 && at < text.size() && (text[at] & 0xC0) == 0x80; --missing)
            c = c << 6 | (text[at++] & 0x3F);
        // The minimum rejects overlong forms such as C0 80.
        result += missing == 0 && c >= kSmallest[ones - 1] && isCharacter(c) ? c : kReplacement;
    }
    return result;
}

std::string encode(std::u32string_view text) {
    std::string result;
    for (char32_t c : text) {
        if (!isCharacter(c)) c = kReplacement;
        // U+20AC needs two more bytes and becomes E2 82 AC.
        int more = 3;
        while (c < kSmallest[more]) --more;
        result += static_cast<char>(kLeadMark[more] | c >> (6 * more));
        while (more-- > 0) result += static_cast<char>(0x80 | (c >> (6 * more) & 0x3F));
    }
    return result;
}

size_t length(std::string_view text) {
    return decode(text).size();
}

}  // namespace engine::utf8
