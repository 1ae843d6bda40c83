#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

/// A message digest that takes its data in pieces.
class RunningDigest {
public:
    enum class Algorithm { Md5, Sha256 };

    explicit RunningDigest(Algorithm chosen);

    void reset();
    void update(const void* bytes, std::size_t length);
    void update(std::string_view text) { update(text.data(), text.size()); }

protected:
    /// The digest of everything so far; more may follow.
    void finish(std::uint8_t* digest) const;

private:
    Algorithm algorithm;
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context;
};

/// Two lower-case digits for each byte.
std::string bytesToHexString(std::span<const std::uint8_t> bytes);

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256Context : public RunningDigest {
public:
    Sha256Context() : RunningDigest(Algorithm::Sha256) {}
    Sha256Digest digest() const;
};

void Sha256Initialise(Sha256Context& context);
void Sha256Update(Sha256Context& context, const void* bytes, std::size_t size);
void Sha256Finalise(Sha256Context& context, Sha256Digest& digest);

/// The SHA-256 of the data as 64 lower-case digits.
std::string sha256Hex(std::string_view data);
