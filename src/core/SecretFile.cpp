/*
 * Wraps a payload in a masked container and opens it again. The layout is the magic, the code, the
 * total size, a check byte, the masked key length, the masked file key, two masked lengths and the
 * masked payload. The base key comes from the settings and masks the file key, which is made anew
 * for each container and travels inside it; the lengths and the payload are masked with both.
 * Opening sets both keys from the container's header, while packing uses the code and base key
 * that the object already holds.
 */
#include "core/SecretFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/DMemoryWriter.h"
#include "core/Settings.h"

namespace {

constexpr std::string_view kMagic = "BGT1";
constexpr std::size_t kCodeOffset = 4;
constexpr std::size_t kTotalSizeOffset = 8;
constexpr std::size_t kCheckOffset = 12;
constexpr std::size_t kKeyLengthOffset = 13;
constexpr std::size_t kKeyOffset = 14;
constexpr std::size_t kIntSize = 4;
// Everything but the key and the payload: 14 + 2 * 4 = 22 bytes. A 16-byte key and a 10-byte
// payload make a container of 48.
constexpr std::size_t kOverhead = kKeyOffset + 2 * kIntSize;
constexpr std::size_t kBaseKeyLength = 16;
constexpr std::size_t kMinKeyLength = 16;
constexpr std::size_t kMaxKeyLength = 32;

char xorOfAll(std::string_view bytes) {
    // Eight bytes at a time, folded at the end: the order of the bytes changes nothing of their sum.
    std::uint64_t words = 0;
    std::size_t at = 0;
    for (; at + sizeof words <= bytes.size(); at += sizeof words) {
        std::uint64_t word = 0;
        // memcpy reads a word at any alignment. Of 19 bytes, 16 go through here and the last three
        // through the loop at the end.
        std::memcpy(&word, bytes.data() + at, sizeof word);
        words ^= word;
    }
    char sum = 0;
    for (std::size_t shift = 0; shift < 8 * sizeof words; shift += 8) sum ^= static_cast<char>(words >> shift);
    for (; at < bytes.size(); ++at) sum ^= bytes[at];
    return sum;
}

// Low byte first: 01 02 00 00 gives 513. The view must hold at least four bytes; further ones are
// ignored.
std::uint32_t charsToInt(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = kIntSize; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string intToChars(std::size_t value) {
    DMemoryWriter writer;
    writer.write(static_cast<std::uint32_t>(value));
    return writer.bytes();
}

}  // namespace

bool SecretFile::setCodeSecret(int code) {
    // The code is kept even when it is refused, but the base key then stays as it was.
    headerCode = code;
    if (code != kStandardCode) return false;
    std::string key = settings::get(settings::kContainerKey);
    // Brings the setting to exactly 16 bytes, cutting a longer one and padding a shorter one with
    // zeros.
    key.resize(kBaseKeyLength);
    baseKey.setSecretKey(key);
    return true;
}

std::string SecretFile::encryptData(std::string_view payload) {
    // The file key must be set before the first call of mask, which uses it.
    fileKey.computeSecretKey(kMinKeyLength, kMaxKeyLength, payload);
    const std::string key = fileKey.getSecretKey();
    const std::string length = mask(intToChars(payload.size()), false);

    std::string container(kMagic);
    container += intToChars(headerCode);
    container += intToChars(kOverhead + key.size() + payload.size());
    container += '\0';
    container += maskKeyLength(static_cast<char>(key.size()));
    container += maskFileKey(key);
    container += length;
    container += length;  // The whole payload is scrambled.
    container += mask(payload, true);
    // The place held a zero until now, so storing the XOR of all bytes here brings the XOR of the
    // whole container to 0, which decryptData tests.
    container[kCheckOffset] = xorOfAll(container);
    return container;
}

// The order of the steps matters. The least size, 22 + 16 = 38 bytes, makes the fixed offsets
// readable; the code sets the base key, which unmasks the key length and the file key; only then
// can the lengths and the payload be read.
std::optional<std::string> SecretFile::decryptData(std::string_view container) {
    // The check byte cancels all the others.
    if (container.size() < kOverhead + kMinKeyLength || xorOfAll(container) != 0) return std::nullopt;
    if (!container.starts_with(kMagic)) return std::nullopt;
    if (!setCodeSecret(static_cast<int>(charsToInt(container.substr(kCodeOffset))))) return std::nullopt;

    const std::size_t keyLength = static_cast<unsigned char>(maskKeyLength(container[kKeyLengthOffset]));
    const std::size_t headerSize = kOverhead + keyLength;
    if (keyLength < kMinKeyLength || keyLength > kMaxKeyLength || headerSize > container.size()) return std::nullopt;
    fileKey.setSecretKey(maskFileKey(container.substr(kKeyOffset, keyLength)));

    const auto lengthAt = [&](std::size_t offset) {
        return static_cast<std::int32_t>(charsToInt(mask(container.substr(offset, kIntSize), false)));
    };
    const std::int32_t length = lengthAt(kKeyOffset + keyLength);
    const std::int32_t scrambledLength = lengthAt(kKeyOffset + keyLength + kIntSize);
    // A negative length would become a huge one in the unsigned sums below.
    if (length < 0 || scrambledLength < 0) return std::nullopt;

    const std::size_t totalSize = charsToInt(container.substr(kTotalSizeOffset));
    // The container may be longer than its stated total; the extra bytes are left out of the
    // payload, though they count in the check.
    if (totalSize != headerSize + length || totalSize > container.size()) return std::nullopt;

    const std::string_view payload = container.substr(headerSize, length);
    // Only the front of the payload need be masked: with lengths 100 and 40, 40 bytes are unmasked
    // and 60 copied as they are.
    const std::size_t scrambled = std::min(scrambledLength, length);
    return mask(payload.substr(0, scrambled), true).append(payload.substr(scrambled));
}

// Using a key moves it on, so each masking starts from the default state; otherwise packing and
// opening would fall out of step.
void SecretFile::resetKeys() {
    baseKey.resetToDefault();
    fileKey.resetToDefault();
}

// XOR with the same value undoes itself, so this both masks and unmasks.
char SecretFile::maskKeyLength(char length) {
    resetKeys();
    return static_cast<char>(length ^ xorOfAll(baseKey.getSecretKey()));
}

std::string SecretFile::maskFileKey(std::string_view key) {
    resetKeys();
    std::string masked(key);
    for (char& byte : masked) byte = baseKey.doSecret(static_cast<char>(byte ^ key.size()), false);
    return masked;
}

// Starting from reset keys makes the result depend only on the keys, the bytes and `evolve`. Hence
// one masked length can be written twice, and opening can unmask the parts separately, with the
// same `evolve` as in packing.
std::string SecretFile::mask(std::string_view bytes, bool evolve) {
    resetKeys();
    // Each key runs on by its own passes whatever the bytes are: one can go over them all, then the other.
    std::string masked(bytes);
    fileKey.doSecret(masked, evolve);
    baseKey.doSecret(masked, evolve);
    return masked;
}
