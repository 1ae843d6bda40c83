#pragma once

#include <vector>

#include "state/Side.h"

class HistoryActor;

/// What the two forms of the roster share.
namespace roster {

inline constexpr Side kSides[] = {Side::Own, Side::Friend, Side::Enemy};

/// Those of the side who are on the field.
std::vector<HistoryActor*> present(Side side);
void openDetails(HistoryActor* general);

}  // namespace roster
