#pragma once

#include <cstdint>

/// What the device keeps of the sign-ins: when the activity sign-in last showed by itself, and which status read waits
/// for the service.
namespace sign_in {

inline constexpr const char* kLastShownFile = "hdqd.dat";

/// 0 when it never showed; also, with a warning, when the file holds no such moment.
int64_t readLastShown();

/// The names under which a read of the two sign-ins' status that found no service waits for it
/// (`online::readAgainOnceTheServiceIsBack`).
inline constexpr const char* kNewcomerStatusRead = "newcomer sign-in status";
inline constexpr const char* kActivityStatusRead = "activity sign-in status";

}  // namespace sign_in
