#pragma once

#include "data/ChessData.h"
#include "state/HistoryActor.h"

/// The two kinds of class that the computer treats apart.
namespace choice {

constexpr int kCasterClass = 923, kAllRoundClass = 924;

inline int classCode(const HistoryActor& general) {
    return qvData->dicJobClass[general.GetActorOccuType()].jobTypes[0];
}

}  // namespace choice
