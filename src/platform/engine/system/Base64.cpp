/*
 * Converts between bytes and base64 text with OpenSSL's block functions, trimming the extra bytes
 * that they write.
 */
#include "platform/engine/system/Base64.h"

#include <openssl/evp.h>

namespace engine {

std::string base64Encode(std::span<const uint8_t> bytes) {
    // Five bytes need (5 + 2) / 3 * 4 = 8 letters; the one more is for the terminating zero that
    // OpenSSL writes, which the resize cuts off.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(reinterpret_cast<uint8_t*>(text.data()), bytes.data(), static_cast<int>(bytes.size())));
    return text;
}

std::string base64Encode(std::string_view text) {
    return base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<Bytes> base64Decode(std::string_view text) {
    Bytes letters(text.begin(), text.end());
    std::erase_if(letters, [](uint8_t c) { return c == '\r' || c == '\n'; });
    if (letters.empty()) return Bytes();
    if (letters.size() % 4 != 0) return std::nullopt;

    Bytes bytes(letters.size() / 4 * 3);
    const int size = EVP_DecodeBlock(bytes.data(), letters.data(), static_cast<int>(letters.size()));
    // OpenSSL counts padding as zero bytes: "TQ==" decodes to 3, less 2 leaves 1. Its failure
    // value of -1 is below any padding count.
    const int padding = (letters.end()[-1] == '=') + (letters.end()[-2] == '=');
    if (size < padding) return std::nullopt;
    bytes.resize(size - padding);
    return bytes;
}

}  // namespace engine
