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

}  // namespace service
