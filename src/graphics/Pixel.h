#pragma once

#include <cstdint>

/// One pixel of an image or of the frame buffer, as the engine's RGBA 8888 lays it out.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    static constexpr std::uint8_t kOpaque = 255;

    static constexpr Pixel opaque(int red, int green, int blue) {
        return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue),
                kOpaque};
    }

    /// From 0xRRGGBB.
    static constexpr Pixel fromRgb(int rgb) { return opaque(rgb >> 16, rgb >> 8, rgb); }

    /// Magenta, give or take a little, stands for "transparent" in bitmap files.
    constexpr bool isColorKey() const {
        constexpr int kKeyThreshold = 247;
        return g == 0 && r >= kKeyThreshold && b >= kKeyThreshold;
    }

    constexpr bool isTransparent() const { return a == 0 || isColorKey(); }

    /// Replaces red, green and blue by change(channel).
    template <class Change>
    constexpr void mapColor(Change change) {
        r = static_cast<std::uint8_t>(change(r));
        g = static_cast<std::uint8_t>(change(g));
        b = static_cast<std::uint8_t>(change(b));
    }

    /// Replaces red, green and blue by mix(channel, the other pixel's channel).
    template <class Mix>
    constexpr void mixColor(Pixel other, Mix mix) {
        r = static_cast<std::uint8_t>(mix(r, other.r));
        g = static_cast<std::uint8_t>(mix(g, other.g));
        b = static_cast<std::uint8_t>(mix(b, other.b));
    }

    bool operator==(const Pixel&) const = default;
};

static_assert(sizeof(Pixel) == 4);
