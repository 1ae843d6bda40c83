#pragma once

#include <cstdint>

/// The ways that a general can face. Up is towards smaller y.
namespace Direction {
inline constexpr int16_t Up = 0, Right = 1, Down = 2, Left = 3;
}
