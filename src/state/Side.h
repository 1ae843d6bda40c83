#pragma once

#include <cstdint>

/// The three armies of a battle, in the order in which they act.
enum class Side : int8_t { None = -1, Own = 0, Friend = 1, Enemy = 2 };
