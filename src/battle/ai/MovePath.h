#pragma once

#include <cstdint>
#include <vector>

#include "battle/ai/AStarNode.h"
#include "graphics/DPoint.h"

/// One reachable cell and the way there.
struct MovePath {
    MovePath() = default;
    explicit MovePath(const AStarNode* node) : cell(node->x, node->y) {}

    DPoint cell;
    std::vector<DPoint> steps;  ///< from the first cell entered to `cell` itself (points); the start is not among them
    int32_t cost = 0;           ///< movement spent on the way
};
