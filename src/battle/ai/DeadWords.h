#pragma once

#include <cstdint>
#include <vector>

class HistoryActor;

/// The last words of a general: the skills it casts as it falls.
struct DeadWords {
    HistoryActor* general = nullptr;
    std::vector<int32_t> skills;  ///< rows of the skill table, in casting order
};
