/*
 * Computes MD5 and SHA-256 with libcrypto over data fed in pieces. Construction or reset starts a
 * message, update extends it, and finish reads the digest without ending it. The Sha256 functions
 * and sha256Hex are thin layers over the same context, and a libcrypto failure surfaces as an
 * exception.
 */
#include "core/Digest.h"

#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>

namespace {

/// libcrypto fails only without memory or without the algorithm, and no digest is better than a wrong one.
void require(int result) {
    // The EVP calls return 1 for success; a true pointer check also arrives here as 1.
    if (result != 1) throw std::runtime_error("libcrypto cannot compute the digest");
}

}  // namespace

RunningDigest::RunningDigest(Algorithm chosen) : algorithm(chosen), context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    require(context != nullptr);
    reset();
}

void RunningDigest::reset() {
    require(EVP_DigestInit_ex(context.get(), algorithm == Algorithm::Md5 ? EVP_md5() : EVP_sha256(), nullptr));
}

void RunningDigest::update(const void* bytes, std::size_t length) {
    require(EVP_DigestUpdate(context.get(), bytes, length));
}

void RunningDigest::finish(std::uint8_t* digest) const {
    // EVP_DigestFinal_ex ends the context it is given, so it gets a copy. After "a", a digest and
    // then "b", the next digest is that of "ab".
    const RunningDigest copy(algorithm);
    require(EVP_MD_CTX_copy_ex(copy.context.get(), context.get()));
    // The caller's buffer must hold the whole digest: 16 bytes for MD5, 32 for SHA-256.
    require(EVP_DigestFinal_ex(copy.context.get(), digest, nullptr));
}

std::string bytesToHexString(std::span<const std::uint8_t> bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

Sha256Digest Sha256Context::digest() const {
    Sha256Digest result{};
    finish(result.data());
    return result;
}

void Sha256Initialise(Sha256Context& context) {
    context.reset();
}
void Sha256Update(Sha256Context& context, const void* bytes, std::size_t size) {
    context.update(bytes, size);
}
void Sha256Finalise(Sha256Context& context, Sha256Digest& digest) {
    // The context is not reset, so later updates extend the same message.
    digest = context.digest();
}

std::string sha256Hex(std::string_view data) {
    Sha256Context context;
    context.update(data);
    return bytesToHexString(context.digest());
}
