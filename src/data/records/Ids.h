#pragma once

#include <cstdint>

// The data files count ids from 1. A field described as a "row" holds the file's id minus 1, so that it indexes its
// table; a 0 in the file becomes this value in a 16-bit field.
inline constexpr uint16_t kNoRow = 0xFFFF;

/// Bounds a number for a 16-bit store. Negative numbers keep their low bits, so -1 is `kNoRow`.
constexpr uint16_t getU16Max(int32_t value) {
    constexpr int32_t kLargest = 65000;
    return static_cast<uint16_t>(value > kLargest ? kLargest : value);
}
