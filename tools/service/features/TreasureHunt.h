#pragma once

#include <optional>

#include "service/Call.h"

namespace service {

/// The treasure hunt's market shares its path with the welfare funds, and answers for its own activity id.
std::optional<Reply> buyInTreasureMarket(Call& call);

}  // namespace service
