#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class DString;
namespace engine {
struct HttpResponse;
}

/// At most 199 characters, valid until this thread's third following call. For a format that comes from
/// data, use checkedFormat.
[[gnu::format(printf, 1, 2)]] const char* ChessSprintf(const char* format, ...);

/// Both are valid until the next call of either.
const char* IntToString(int value);
const char* IntToString_Sign(int value);

/// The leading decimal number, or 0. StringToInt keeps its low 32 bits.
int StringToInt(std::string_view text);
std::int64_t StringToLongLong(std::string_view text);

/// A copy to be released with ChessFree; null for null.
char* GetConstStr(const char* text);

/// Chinese numerals for 0 to 99999, digits above, null below. Valid until the next call.
const char* IntToCN(int value);

/// The width in columns, as the shops measure a tag: an ideograph (U+4E00 to U+9FBB) or a character beyond the
/// basic plane takes two, anything else one. Text that is not UTF-8 measures 0.
int getStringLength(std::string_view text);

/// `length` UTF-16 units from `start`, unless the whole text is no wider than `length` columns; "---" for a
/// length of 0 or less. The cut counts units, not columns: a length of 2 keeps two characters of any kind.
std::string cutStringBylength(std::string_view text, int length, int start = 0);

/// A kind in a tag that has room for two Chinese characters: a text with an ideograph is cut to two characters as
/// `cutStringBylength(text, 2)` cuts it; a Latin one keeps its whole short name (the text, or else its first word, of
/// at most six columns) or else its first four columns.
std::string shortKindText(std::string_view text);

/// A count in the shops: its digits, or from `firstShortened` on the localised "n wan" (tens of thousands), with
/// "wanmore" when something is cut off.
std::string shortCountText(int count, int firstShortened);
/// A price in the shops: its digits below 10000, from there the localised "wan" of the tens of thousands, or once the
/// rest passes 1000 "wandian" of the tens of thousands and the thousands digit (cut, not rounded).
std::string tenThousandsText(int count);
/// A hit point amount in the battle: its digits up to a hundred million, above that the localised "yidian" (hundreds
/// of millions) or, above a million millions, "zhaodian" (million millions), each given the whole units and the
/// hundredths, rounded. Languages whose unit is a hundredth of that size write the two numbers without a point.
std::string largeAmountText(long long amount);

/// The body of a successful reply of under 100000 bytes, up to its first NUL. `out` changes only on success.
bool readResponseString(const engine::HttpResponse* response, std::string& out);
bool readResponseString(const engine::HttpResponse* response, DString& out);

/// The hit test of the hand-made controls: the right edge is outside, the bottom edge inside.
constexpr bool isPointerInBound(int x, int y, int left, int top, int width, int height) {
    return x >= left && x < left + width && y >= top && y <= top + height;
}

constexpr bool pairCompare(std::pair<int, int> a, std::pair<int, int> b) {
    return a.first < b.first;
}
