// The local stores' key, derived as the encrypted store's library derives it, without its cost in a test's process.
//
// The library stretches each key that opens a store through 64,000 rounds of HMAC-SHA1 (PBKDF2), and the crypto
// library copies its digest's state into a new allocation at every round. Under the address sanitizer each of those
// allocations is recorded, quarantined and taken from fresh pages: one store's key cost about 120 ms and 50 MB there,
// and nearly every test of a running game opens two. This test library comes before the crypto library among the
// libraries of every test program, so the store's library finds this definition first. It gives the very same bytes:
// the state after each pad is kept, and every round copies it on the stack. The first call in a process checks it
// against the crypto library's own at a few rounds, and ends the process if the two differ. The programs that the
// tests run keep the crypto library's.

#define OPENSSL_SUPPRESS_DEPRECATED

#include <dlfcn.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Derive = int (*)(const char*, int, const unsigned char*, int, int, int, unsigned char*);

void pbkdf2Sha1(const char* password, int passwordLength, const unsigned char* salt, int saltLength, int rounds,
                int keyLength, unsigned char* key) {
    std::array<unsigned char, SHA_CBLOCK> padded{};
    if (passwordLength > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char*>(password), static_cast<size_t>(passwordLength), padded.data());
    else
        std::memcpy(padded.data(), password, static_cast<size_t>(passwordLength));
    std::array<unsigned char, SHA_CBLOCK> pad;
    SHA_CTX inner;
    SHA_CTX outer;
    for (size_t i = 0; i < pad.size(); ++i) pad[i] = padded[i] ^ 0x36;
    SHA1_Init(&inner);
    SHA1_Update(&inner, pad.data(), pad.size());
    for (size_t i = 0; i < pad.size(); ++i) pad[i] = padded[i] ^ 0x5c;
    SHA1_Init(&outer);
    SHA1_Update(&outer, pad.data(), pad.size());

    for (unsigned block = 1; keyLength > 0; ++block) {
        const std::array<unsigned char, 4> index = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        std::array<unsigned char, SHA_DIGEST_LENGTH> round;
        SHA_CTX digest = inner;
        SHA1_Update(&digest, salt, static_cast<size_t>(saltLength));
        SHA1_Update(&digest, index.data(), index.size());
        SHA1_Final(round.data(), &digest);
        digest = outer;
        SHA1_Update(&digest, round.data(), round.size());
        SHA1_Final(round.data(), &digest);
        std::array<unsigned char, SHA_DIGEST_LENGTH> sum = round;
        for (int n = 1; n < rounds; ++n) {
            digest = inner;
            SHA1_Update(&digest, round.data(), round.size());
            SHA1_Final(round.data(), &digest);
            digest = outer;
            SHA1_Update(&digest, round.data(), round.size());
            SHA1_Final(round.data(), &digest);
            for (size_t i = 0; i < sum.size(); ++i) sum[i] ^= round[i];
        }
        const int taken = std::min(keyLength, SHA_DIGEST_LENGTH);
        std::memcpy(key, sum.data(), static_cast<size_t>(taken));
        key += taken;
        keyLength -= taken;
    }
}

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "tests/support/StoreKeys.cpp: %s\n", why);
    std::abort();
}

Derive libraryDerive() {
    static const auto library = reinterpret_cast<Derive>(dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC_SHA1"));
    if (!library) fail("the crypto library has no PKCS5_PBKDF2_HMAC_SHA1");
    return library;
}

/// At a few rounds, this key and the crypto library's agree, for the first password and salt that a process derives.
void checkOnce(const char* password, int passwordLength, const unsigned char* salt, int saltLength, int keyLength) {
    static const bool checked = [&] {
        constexpr int kRounds = 3;
        const int length = std::min(keyLength, 64);
        std::array<unsigned char, 64> theirs{};
        std::array<unsigned char, 64> ours{};
        if (libraryDerive()(password, passwordLength, salt, saltLength, kRounds, length, theirs.data()) != 1)
            fail("the crypto library refused a key that it is asked to check");
        pbkdf2Sha1(password, passwordLength, salt, saltLength, kRounds, length, ours.data());
        if (std::memcmp(theirs.data(), ours.data(), static_cast<size_t>(length)) != 0)
            fail("the store's key derived here differs from the crypto library's");
        return true;
    }();
    (void)checked;
}

}  // namespace

extern "C" int PKCS5_PBKDF2_HMAC_SHA1(const char* password, int passwordLength, const unsigned char* salt,
                                      int saltLength, int rounds, int keyLength, unsigned char* key) {
    // What a store never asks, such as a length that the library is to count, stays the library's to answer.
    if (!password || passwordLength < 0 || !salt || saltLength < 0 || rounds < 1 || keyLength < 1 || !key)
        return libraryDerive()(password, passwordLength, salt, saltLength, rounds, keyLength, key);
    checkOnce(password, passwordLength, salt, saltLength, keyLength);
    pbkdf2Sha1(password, passwordLength, salt, saltLength, rounds, keyLength, key);
    return 1;
}
