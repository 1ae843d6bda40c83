#pragma once

#include <optional>
#include <string>

#include "service/Call.h"

namespace service {

/// The refusal of one more purchase of the month card sold under these goods, where it would hold more days than a
/// card may, its orders in flight (but `except`) counted as bought; none for other goods.
std::optional<std::string> monthCardRefusal(const Call& call, const Account& account, int64_t goldId,
                                            const std::string& except);

}  // namespace service
