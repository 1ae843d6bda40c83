/*
 * Searches the grid for a way between two cells. findPath builds a Search for a single call, run
 * expands cells outward from the start until a neighbour is the goal, and the path is read by
 * following parents back, which is why it begins at the goal. The tables are sized by the map's
 * width and height: findPath checks the start against them, and isOpen checks every neighbour
 * before it is used as an index.
 */
#include "ui/events/big_map/AStarMap.h"

#include <cstdlib>
#include <deque>

namespace {

constexpr int16_t kStraightOnly = 4;
constexpr float kDiagonalCost = 1.4f;

}  // namespace

/// The working tables of one search, [x][y]; the steps live as long as it does.
struct Search {
    const AStarMap& map;
    Pos to;
    int16_t mode;
    std::vector<std::vector<uint8_t>> closed;
    std::vector<std::vector<float>> best;  ///< -1 until the cell has been reached; the start cell's stays so
    std::vector<std::vector<Step*>> open;
    std::deque<Step> steps;

    Search(const AStarMap& m, Pos goal, int16_t searchMode)
        : map(m),
          to(goal),
          mode(searchMode),
          closed(static_cast<size_t>(m.width_), std::vector<uint8_t>(static_cast<size_t>(m.height_), 0)),
          best(static_cast<size_t>(m.width_), std::vector<float>(static_cast<size_t>(m.height_), -1.f)),
          open(static_cast<size_t>(m.width_), std::vector<Step*>(static_cast<size_t>(m.height_), nullptr)) {}

    // Counts straight steps only. One diagonal step costs 1.4 but is estimated at 2, so with
    // diagonals allowed the estimate can exceed the real cost.
    float estimate(int x, int y) const { return static_cast<float>(std::abs(to.x - x) + std::abs(to.y - y)); }

    Step* make(int x, int y, Step* parent) {
        // A deque does not move its elements when it grows at the end, so the Step pointers in the
        // tables and parent links stay valid. A vector would break them.
        Step& step = steps.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y), parent);
        step.h = estimate(x, y);
        return &step;
    }

    /// Left to right, then bottom to top within each column.
    std::vector<Step*> neighbours(Step* current) {
        std::vector<Step*> found;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if ((dx == 0 && dy == 0) || (mode == kStraightOnly && dx != 0 && dy != 0)) continue;
                const int x = current->x + dx, y = current->y + dy;
                if (!map.isOpen(x, y)) continue;
                Step* step = make(x, y, current);
                step->g = current->g + (dx != 0 && dy != 0 ? kDiagonalCost : 1.f);
                found.push_back(step);
            }
        return found;
    }

    Step* run(Pos from) {
        std::vector<Step*> openList{make(from.x, from.y, nullptr)};
        while (!openList.empty()) {
            Step* current = openList.front();
            openList.erase(openList.begin());
            closed[static_cast<size_t>(current->x)][static_cast<size_t>(current->y)] = 1;
            for (Step* next : neighbours(current)) {
                const auto x = static_cast<size_t>(next->x), y = static_cast<size_t>(next->y);
                if (closed[x][y]) continue;
                // A reached cell has cost at least 1, so a positive value means it already has a
                // step in the open list. The start keeps -1 but is closed, and the test above
                // skips it.
                if (best[x][y] > 0) {
                    // Reached again: a cheaper way takes over the open step where it stands.
                    if (next->g < best[x][y]) {
                        best[x][y] = next->g;
                        open[x][y]->g = next->g;
                        // This is the same step that the open list points to, so its order there
                        // follows the new cost. The step just made is left unused.
                        open[x][y]->parent = next->parent;
                    }
                    continue;
                }
                // The start is never compared with the goal. If they are the same cell, it is
                // already closed, and the search goes on until the open list runs dry.
                if (Pos(next->x, next->y) == to) return next;
                openList.push_back(next);
                open[x][y] = next;
                best[x][y] = next->g;
            }
            if (openList.empty()) break;
            size_t cheapest = 0;
            // The strict comparison keeps the earliest of equal costs.
            for (size_t i = 1; i < openList.size(); ++i)
                if (openList[i]->getF() < openList[cheapest]->getF()) cheapest = i;
            // Brings the cheapest step to the front, where the next round takes it. The swap also
            // changes the order that settles later ties.
            std::swap(openList[0], openList[cheapest]);
        }
        return nullptr;
    }
};

bool AStarMap::isOpen(int x, int y) const {
    if (!grid_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const auto column = static_cast<size_t>(x);
    // The columns' real sizes are checked as well, since the borrowed grid may be smaller than the
    // stated width and height.
    if (column >= grid_->size() || static_cast<size_t>(y) >= (*grid_)[column].size()) return false;
    return (*grid_)[column][static_cast<size_t>(y)] == 1;
}

std::vector<Pos> AStarMap::findPath(const AStarMap& map, Pos from, Pos to, int16_t mode) {
    std::vector<Pos> path;
    // A start outside the grid (a city drawn on its edge) has no cell to close.
    if (from.x < 0 || from.y < 0 || from.x >= map.width_ || from.y >= map.height_) return path;
    Search search(map, to, mode);
    // A failed search gives null, so the loop adds nothing and the path stays empty.
    for (const Step* step = search.run(from); step; step = step->parent) path.emplace_back(step->x, step->y);
    return path;
}
