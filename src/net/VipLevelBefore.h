#pragma once

#include <string>

/// The VIP level that the game knew as a payment began, kept on the device until the service confirms the payment, so
/// that a confirmation that comes late, in a later run too, tells the rise that the payment brought: by then the level
/// that the service gives already counts it.
namespace vip_level_before {

/// Keeps the level known now for the order, unless one is kept for it already or none is known.
void remember(const std::string& payId);
/// The level kept for the order, which is then forgotten; -1 when none was.
int take(const std::string& payId);

}  // namespace vip_level_before
