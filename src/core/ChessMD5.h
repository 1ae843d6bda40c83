#pragma once

#include "core/Digest.h"

/// MD5, and the two salted forms behind the "validateCode" of requests and local files.
class ChessMD5 : public RunningDigest {
public:
    ChessMD5() : RunningDigest(Algorithm::Md5) {}

    std::array<std::uint8_t, 16> digest() const;
    /// 32 lower-case digits.
    std::string toString() const;

    static std::string ToMD5(std::string_view text);
    static std::string ToKqMD5(std::string_view text);
};
