/*
 * Gives MD5 digests as bytes or as hexadecimal text, plus two salted forms that differ only in the
 * setting that holds the salt.
 */
#include "core/ChessMD5.h"

#include "core/Settings.h"

namespace {

// The salt is hashed ahead of the text; swapping the updates would change the digest.
std::string saltedDigest(const settings::Setting& salt, std::string_view text) {
    ChessMD5 md5;
    md5.update(settings::get(salt));
    md5.update(text);
    return md5.toString();
}

}  // namespace

std::array<std::uint8_t, 16> ChessMD5::digest() const {
    std::array<std::uint8_t, 16> result{};
    finish(result.data());
    return result;
}

std::string ChessMD5::toString() const {
    return bytesToHexString(digest());
}
std::string ChessMD5::ToMD5(std::string_view text) {
    return saltedDigest(settings::kMd5Salt, text);
}
std::string ChessMD5::ToKqMD5(std::string_view text) {
    return saltedDigest(settings::kKqMd5Salt, text);
}
