/*
 * Hashes texts and open files with OpenSSL, writes digests and random bytes as hexadecimal, and
 * decodes Base64. MD5 and SHA-256 share one helper for texts and another for files, so only the
 * algorithm passed in tells them apart. A file that cannot be read and text that cannot be decoded
 * give an empty string, while a failed random source throws.
 */
#include "service/Digests.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace service {
namespace {

std::string digest(const EVP_MD* algorithm, std::string_view text) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_Digest(text.data(), text.size(), bytes, &size, algorithm, nullptr);
    return fmt::format("{:02x}", fmt::join(bytes, bytes + size, ""));
}

}  // namespace

std::string md5(std::string_view text) {
    return digest(EVP_md5(), text);
}

namespace {

std::string digestOfFile(const EVP_MD* algorithm, std::string_view salt, int file) {
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || !EVP_DigestInit_ex(context.get(), algorithm, nullptr) ||
        !EVP_DigestUpdate(context.get(), salt.data(), salt.size()))
        return {};
    std::vector<char> piece(64 << 10);
    off_t at = 0;
    // `pread` takes its own offset, so the descriptor's position is neither used nor moved, and a
    // file just written is still hashed from its first byte. A short read only advances `at` by
    // what came; 0 ends the loop.
    for (ssize_t got = 0; (got = ::pread(file, piece.data(), piece.size(), at)) != 0; at += got)
        if (got < 0 || !EVP_DigestUpdate(context.get(), piece.data(), static_cast<size_t>(got))) return {};
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_DigestFinal_ex(context.get(), bytes, &size)) return {};
    return fmt::format("{:02x}", fmt::join(bytes, bytes + size, ""));
}

}  // namespace

std::string md5OfFile(std::string_view salt, int file) {
    return digestOfFile(EVP_md5(), salt, file);
}

std::string sha256OfFile(int file) {
    return digestOfFile(EVP_sha256(), {}, file);
}

std::string sha256(std::string_view text) {
    return digest(EVP_sha256(), text);
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> drawn(bytes);
    if (RAND_bytes(drawn.data(), static_cast<int>(drawn.size())) != 1)
        throw std::runtime_error("the system's random source failed");
    return fmt::format("{:02x}", fmt::join(drawn, ""));
}

std::string fromBase64(std::string_view text) {
    // The decoder passes over blanks at either end, and so does the count of the padding.
    constexpr std::string_view kBlanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    // For blanks alone `find_last_not_of` gives npos, and npos + 1 wraps to 0, which removes
    // nothing from a text already emptied above.
    text.remove_suffix(text.size() - std::min(text.find_last_not_of(kBlanks) + 1, text.size()));
    std::string bytes(text.size(), '\0');
    // The decoder counts padding as zero bytes: "TWE=" gives 3, less 1 for its "=", which leaves
    // "Ma". It returns -1 for bad input, which is below any padding and so ends as empty.
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    const int padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    bytes.resize(size < padding ? 0 : size - padding);
    return bytes;
}

std::string tokenMark(std::string_view token) {
    constexpr size_t kShown = 12;
    return "#" + sha256(token).substr(0, kShown);
}

}  // namespace service
