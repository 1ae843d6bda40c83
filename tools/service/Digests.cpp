#include "service/Digests.h"

#include <fmt/format.h>
#include <openssl/evp.h>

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

std::string sha256(std::string_view text) {
    return digest(EVP_sha256(), text);
}

std::string fromBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    const int padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    bytes.resize(size < padding ? 0 : size - padding);
    return bytes;
}

}  // namespace service
