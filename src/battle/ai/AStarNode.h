#pragma once

#include <cstdint>

/// One cell of a path search. The search owns its nodes.
struct AStarNode {
    int32_t x = 0, y = 0;
    AStarNode* nextOpen = nullptr;  ///< next node of the open list, which is ordered by cost (next)
    AStarNode* parent = nullptr;    ///< where this cell was reached from; null for the start
    int32_t cost = 0;               ///< movement spent from the start
};
