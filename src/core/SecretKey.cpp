#include "core/SecretKey.h"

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
