/*
 * Makes identifiers in two ways: version 4 UUIDs from a generator seeded once by the system and
 * kept between calls, and hashed one-off values from time, a random number and a suffix.
 */
#include "core/Identifiers.h"

#include <array>
#include <cstdint>
#include <fstream>

#include <fmt/format.h>

#include "core/ChessMD5.h"
#include "core/TimeUtils.h"
#include "platform/engine/system/Random.h"

namespace {

using Words = std::array<std::uint64_t, 2>;

bool uuid4_seed(Words& state) {
    // Reading into a local leaves the state untouched when the source fails.
    Words seed{};
    std::ifstream source("/dev/urandom", std::ios::binary);
    if (!source.read(reinterpret_cast<char*>(seed.data()), sizeof seed)) return false;
    state = seed;
    return true;
}

/// xorshift128+
std::uint64_t uuid4_draw(Words& state) {
    std::uint64_t s1 = state[0];
    const std::uint64_t s0 = state[1];
    s1 ^= s1 << 23;
    state = {s0, s1 ^ s0 ^ (s1 >> 18) ^ (s0 >> 5)};
    return state[1] + s0;
}

}  // namespace

std::string uuid4_generate() {
    static Words state{};
    // Zero marks an unseeded state, and xorshift could never leave it, so a seed of zeros is drawn
    // again.
    while (state == Words{}) {
        if (!uuid4_seed(state)) return {};
    }

    constexpr int kNibblesPerWord = 16;
    constexpr std::string_view kDigits = "0123456789abcdef";
    // Two words hold 32 nibbles, enough for the 31 places to fill.
    const Words bits{uuid4_draw(state), uuid4_draw(state)};
    std::string text = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    int used = 0;
    for (char& c : text) {
        if (c != 'x' && c != 'y') continue;
        // Place 17, counted from 0, takes bits 4 to 7 of the second word.
        const auto nibble = bits[used / kNibblesPerWord] >> (4 * (used % kNibblesPerWord)) & 0xF;
        // The y place holds the variant, which must be 8, 9, a or b: nibble 13 gives (13 & 3) + 8
        // = 9.
        c = kDigits[c == 'x' ? nibble : (nibble & 3) + 8];
        ++used;
    }
    return text;
}

std::string randomStr(std::string_view suffix) {
    constexpr std::size_t kDroppedYearDigits = 3;
    // substr throws if the time string is shorter than the digits dropped.
    const std::string stamp = GetNewTimeString().substr(kDroppedYearDigits);
    return ChessMD5::ToKqMD5(fmt::format("{}{:x}{}", stamp, engine::Random::next(), suffix));
}
