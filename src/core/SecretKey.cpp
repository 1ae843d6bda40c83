#include "core/SecretKey.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

void SecretKey::setSecretKey(std::string_view bytes) {
    defaultKey = bytes;
    resetToDefault();
}

void SecretKey::computeSecretKey(int minLength, int maxLength, std::string_view data) {
    std::string folded(minLength + data.size() % (maxLength - minLength + 1), '\0');
    for (std::size_t i = 0; i < data.size(); ++i) folded[i % folded.size()] ^= data[i];
    setSecretKey(folded);
}

char SecretKey::doSecret(char byte, bool evolve) {
    if (key.empty()) return byte;
    byte ^= key[position];
    if (++position == key.size()) {
        position = 0;
        if (evolve) secretChange();
    }
    return byte;
}

void SecretKey::doSecret(std::span<char> bytes, bool evolve) {
    if (key.empty()) return;
    // The key changes only as a pass ends, so each stretch up to there takes the same bytes of it.
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t stretch = std::min(bytes.size() - done, key.size() - position);
        const char* const from = key.data() + position;
        char* const to = bytes.data() + done;
        // Eight bytes at once where they fill a word, the rest one by one: a word's bytes meet the key's alike.
        std::size_t i = 0;
        for (; i + sizeof(std::uint64_t) <= stretch; i += sizeof(std::uint64_t)) {
            std::uint64_t word = 0, mix = 0;
            std::memcpy(&word, to + i, sizeof word);
            std::memcpy(&mix, from + i, sizeof mix);
            word ^= mix;
            std::memcpy(to + i, &word, sizeof word);
        }
        for (; i < stretch; ++i) to[i] = static_cast<char>(to[i] ^ from[i]);
        done += stretch;
        position += stretch;
        if (position == key.size()) {
            position = 0;
            if (evolve) secretChange();
        }
    }
}

void SecretKey::resetToDefault() {
    key = defaultKey;
    passes = 0;
    position = 0;
}

void SecretKey::secretChange() {
    constexpr std::size_t kGrowthPerPass = 7;
    ++passes;
    char& changed = key[passes % key.size()];
    changed = static_cast<char>(changed + kGrowthPerPass * passes);
}
