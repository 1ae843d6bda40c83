/*
 * Holds colours as eight-bit channels, with or without alpha, with a few named colours and the
 * blend modes. A three-channel colour converts implicitly to an opaque four-channel one.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;

    constexpr Color3B() = default;
    // Channels are cut to their low eight bits, not clamped, so callers keep them within 0 to 255:
    // 256 would turn into 0.
    constexpr Color3B(int red, int green, int blue)
        : r(static_cast<uint8_t>(red)), g(static_cast<uint8_t>(green)), b(static_cast<uint8_t>(blue)) {}
    /// From 0xRRGGBB.
    static constexpr Color3B fromHex(uint32_t rgb) {
        // The casts drop the higher bits: for 0xFF7F00 the middle shift gives 0xFF7F, of which
        // 0x7F, or 127, stays.
        return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
    }
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(Color3B rgb, int alpha = 255) : r(rgb.r), g(rgb.g), b(rgb.b), a(static_cast<uint8_t>(alpha)) {}
    constexpr Color4B(int red, int green, int blue, int alpha) : Color4B(Color3B(red, green, blue), alpha) {}

    constexpr Color3B rgb() const { return {r, g, b}; }
    /// Each channel scaled by the other colour's.
    constexpr Color4B operator*(Color4B o) const {
        // Products are taken as `int`, so they do not overflow, and round down: 128 by 128 gives
        // 64, while 255 leaves a channel unchanged.
        return {r * o.r / 255, g * o.g / 255, b * o.b / 255, a * o.a / 255};
    }
    constexpr bool operator==(const Color4B&) const = default;
};

namespace color {
inline constexpr Color3B kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGray{166, 166, 166};
inline constexpr Color3B kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
inline constexpr Color3B kYellow{255, 255, 0}, kOrange{255, 127, 0}, kMagenta{255, 0, 255};
}  // namespace color

/// How a node's pixels combine with what lies below.
enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen, Opaque };

}  // namespace engine
