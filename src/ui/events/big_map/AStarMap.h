#pragma once

#include <cstdint>
#include <vector>

/// One cell of the big map's grid; row 0 is the bottom one.
struct Pos {
    int16_t x = 0, y = 0;
    Pos() = default;
    Pos(int16_t cellX, int16_t cellY) : x(cellX), y(cellY) {}
    bool operator==(const Pos&) const = default;
};

/// A node of the search: the cost so far, the estimate to the goal and where it was reached from.
struct Step {
    int16_t x = 0, y = 0;
    float g = 0, h = 0;
    Step* parent = nullptr;
    Step(int16_t cellX, int16_t cellY, Step* from) : x(cellX), y(cellY), parent(from) {}
    float getF() const { return g + h; }
};

/// The big map's path finder: A* over a grid in which 1 is open ground and anything else a wall. Its tie-breaks are
/// its own: the open list is unsorted and the first of equal costs wins, and the goal counts as found when it is first
/// reached, not when it would be expanded, so the path is not always the shortest.
class AStarMap {
public:
    using Grid = std::vector<std::vector<int16_t>>;  ///< [x][y]

    /// The grid is borrowed.
    AStarMap(const Grid* grid, int16_t width, int16_t height) : grid_(grid), width_(width), height_(height) {}

    /// The cells from `to` back to `from`, both included, each next to the one before; empty when `to` cannot be
    /// reached or is `from`. Mode 4 walks straight only; any other also diagonally.
    static std::vector<Pos> findPath(const AStarMap& map, Pos from, Pos to, int16_t mode);

    bool isOpen(int x, int y) const;

private:
    friend struct Search;

    const Grid* grid_;
    int16_t width_, height_;
};
