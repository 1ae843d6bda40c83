/*
 * Formats numbers, amounts and shortened labels, and reads numbers and reply bodies back from
 * text. The formatters that return a pointer hand out storage that later calls overwrite, so a
 * caller must copy what it wants to keep. Widths are measured in columns but cuts are made in
 * UTF-16 units; both work on decoded characters, so a cut never splits a UTF-8 sequence. The words
 * for large units come from localised formats.
 */
#include "core/TextUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/DString.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/text/Utf8.h"

namespace {

thread_local std::array<char, 32> integerText;

std::string digitWord(int digit) {
    return LL("cn" + std::to_string(digit));
}

/// How many UTF-16 units the character takes.
int unitsOf(char32_t character) {
    return character > 0xFFFF ? 2 : 1;
}

bool isIdeograph(char32_t character) {
    return character >= 0x4E00 && character <= 0x9FBB;
}

}  // namespace

const char* ChessSprintf(const char* format, ...) {
    using Buffer = std::array<char, 200>;
    thread_local std::array<Buffer, 3> buffers;
    thread_local std::size_t last = 0;

    // An argument may be an earlier result that lies in the very buffer whose turn it is.
    Buffer text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);

    // Moving on before writing leaves the two previous results intact, so three calls can feed one
    // expression.
    last = (last + 1) % buffers.size();
    buffers[last] = text;
    return buffers[last].data();
}

const char* IntToString(int value) {
    std::snprintf(integerText.data(), integerText.size(), "%d", value);
    return integerText.data();
}

const char* IntToString_Sign(int value) {
    std::snprintf(integerText.data(), integerText.size(), "%+d", value);
    return integerText.data();
}

int StringToInt(std::string_view text) {
    return static_cast<int>(StringToLongLong(text));
}
std::int64_t StringToLongLong(std::string_view text) {
    // The view need not end in a NUL, which strtoll relies on, hence the copy. A number beyond 64
    // bits stops at the type's limit, of which StringToInt keeps -1 or 0.
    return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

char* GetConstStr(const char* text) {
    if (!text) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    return static_cast<char*>(std::memcpy(ChessAlloc(size), text, size));
}

const char* IntToCN(int value) {
    struct Place {
        int value;
        const char* key;
        bool zeroAfterGap;
    };
    constexpr Place kPlaces[] = {
        {10000, "cnwan", false}, {1000, "cnqian", false}, {100, "cnbai", true}, {10, "cnshi", true}, {1, nullptr, true},
    };
    constexpr int kLargest = 99999;
    static std::string text;

    if (value < 0) return nullptr;
    if (value == 0) return (text = digitWord(0)).c_str();
    if (value > kLargest) return (text = std::to_string(value)).c_str();

    text.clear();
    bool gap = false;
    for (const Place& place : kPlaces) {
        const int digit = value / place.value % 10;
        if (digit != 0) {
            if (gap && place.zeroAfterGap) text += digitWord(0);
            text += digitWord(digit);
            if (place.key) text += LL(place.key);
        }
        // A zero digit opens a gap only once something has been written, so leading zeros leave no
        // trace. The next digit other than zero then writes a single zero word for the whole run,
        // and trailing zeros write none: 10203 reads 1 cnwan 0 2 cnbai 0 3, and 10003 reads 1
        // cnwan 0 3.
        gap = digit == 0 && !text.empty();
    }
    return text.c_str();
}

int getStringLength(std::string_view text) {
    const std::u32string characters = engine::utf8::decode(text);
    // Malformed text shows itself by not surviving the round trip byte for byte.
    if (engine::utf8::encode(characters) != text) return 0;
    int width = 0;
    for (const char32_t character : characters) width += isIdeograph(character) ? 2 : unitsOf(character);
    return width;
}

std::string cutStringBylength(std::string_view text, int length, int start) {
    // This test comes first and ignores `start`: a text that fits comes back whole, and an empty
    // one stays empty even for a length of 0.
    if (length >= getStringLength(text)) return std::string(text);
    if (length <= 0) return "---";

    // A surrogate pair is never halved: it goes with the piece that holds its first unit.
    std::u32string piece;
    int unit = 0;
    for (const char32_t character : engine::utf8::decode(text)) {
        // Only a character's first unit is tested. With a length of 2, a pair that begins at unit
        // 1 is kept, which makes the piece 3 units long.
        if (unit >= start && unit - start < length) piece += character;
        unit += unitsOf(character);
    }
    return engine::utf8::encode(piece);
}

std::string shortKindText(std::string_view text) {
    constexpr int kIdeographs = 2, kShortName = 6, kLatinColumns = 4;
    if (std::ranges::any_of(engine::utf8::decode(text), isIdeograph)) return cutStringBylength(text, kIdeographs);
    if (getStringLength(text) <= kShortName) return std::string(text);
    // Without a space, find gives npos and the whole text is the first word. "Sword of Fire"
    // becomes "Sword"; "Longsword of Fire" has a first word of nine columns and becomes "Long".
    const std::string_view firstWord = text.substr(0, text.find(' '));
    if (getStringLength(firstWord) <= kShortName) return std::string(firstWord);
    return cutStringBylength(firstWord, kLatinColumns);
}

std::string shortCountText(int count, int firstShortened) {
    constexpr int kWan = 10000;
    if (count < firstShortened) return IntToString(count);
    // 30000 gives "wan" with 3, 25000 "wanmore" with 2. A `firstShortened` below 10000 would let
    // smaller counts through with a 0.
    return checkedFormat(LL(count % kWan == 0 ? "wan" : "wanmore"), count / kWan);
}

std::string tenThousandsText(int count) {
    constexpr int kWan = 10000, kTenth = 1000;
    if (count < kWan) return std::to_string(count);
    const int whole = count / kWan, rest = count % kWan;
    // The limit itself still counts as whole: 21000 gives "wan" with 2, 21001 "wandian" with 2 and
    // 1.
    if (rest <= kTenth) return checkedFormat(LL("wan"), whole);
    return checkedFormat(LL("wandian"), whole, rest / kTenth);
}

std::string largeAmountText(long long amount) {
    struct Unit {
        double size;
        const char* key;
    };
    // The larger unit must come first, as the loop takes the first one that the amount exceeds.
    constexpr Unit kUnits[] = {{1e12, "zhaodian"}, {1e8, "yidian"}};
    const auto value = static_cast<double>(amount);
    for (const auto& [size, key] : kUnits) {
        if (value <= size) continue;
        // Rounding before the split lets a carry reach the whole units: 199600000 is 199.6
        // hundredths, rounded to 200, and so gives 2 and 0.
        const long long hundredths = std::llround(value / (size / 100));
        return checkedFormat(LL(key), hundredths / 100, hundredths % 100);
    }
    return std::to_string(amount);
}

bool readResponseString(const engine::HttpResponse* response, std::string& out) {
    constexpr std::size_t kBodyLimit = 100000;
    if (!response || !response->succeeded() || response->body.size() >= kBodyLimit) return false;
    out = response->body.c_str();
    return true;
}

bool readResponseString(const engine::HttpResponse* response, DString& out) {
    std::string body;
    if (!readResponseString(response, body)) return false;
    out = body;
    return true;
}
