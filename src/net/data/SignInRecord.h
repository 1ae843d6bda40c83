#pragma once

#include <cstdint>

/// When the activity sign-in last showed by itself, as this device keeps it.
namespace sign_in {

inline constexpr const char* kLastShownFile = "hdqd.dat";

/// 0 when it never showed; also, with a warning, when the file holds no such moment.
int64_t readLastShown();

}  // namespace sign_in
