#pragma once

#include <cstdint>
#include <string_view>

struct FormReply;

/// What the device keeps of the sign-ins: when the activity sign-in last showed by itself, and which status read waits
/// for the service.
namespace sign_in {

inline constexpr const char* kLastShownFile = "hdqd.dat";

/// 0 when it never showed; also, with a warning, when the file holds no such moment.
int64_t readLastShown();

/// The names under which a read of the two sign-ins' status that found no service waits for it
/// (`online::readAgainOnceTheServiceIsBack`), or one that the service refused in words that may pass goes again on the
/// bars' clock (`online::readAgainOnTheBarsClock`).
inline constexpr const char* kNewcomerStatusRead = "newcomer sign-in status";
inline constexpr const char* kActivityStatusRead = "activity sign-in status";

/// The reply of the last read of that status where it brought none: the service's refusal in words that may pass, its
/// final word that no sign-in runs, or no answer of the service's, by which its screen tells the player why; null once
/// a read has brought the status.
const FormReply* statusUnread(std::string_view read);

}  // namespace sign_in
