/*
 * Draws small grids as text and checks the cells that AStarMap::findPath returns on them, goal
 * first and start last. Each test wraps a Drawn with map() and passes a start, a goal and a mode,
 * 4 for steps along the axes and 8 for diagonal steps as well. Failure is an empty path, whether
 * the goal is walled off, on a wall, outside the grid or the start itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/events/big_map/AStarMap.h"

namespace {

/// A grid drawn as rows from the top, "#" a wall and "2" a cell of any other value than 1.
struct Drawn {
    AStarMap::Grid grid;
    int16_t width = 0, height = 0;

    explicit Drawn(const std::vector<std::string>& rows) {
        height = static_cast<int16_t>(rows.size());
        // Taken from the first row, so there must be at least one row and none shorter than it.
        width = static_cast<int16_t>(rows.front().size());
        // The outer index is x and the inner one y, so a cell is read as grid[x][y].
        grid.assign(static_cast<size_t>(width), std::vector<int16_t>(static_cast<size_t>(height), 1));
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const char cell = rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
                // Row 0 is the top but y counts from the bottom: of three rows, row 0 goes to y 2
                // and row 2 to y 0.
                grid[static_cast<size_t>(x)][static_cast<size_t>(height - 1 - row)] = cell == '#'   ? 0
                                                                                      : cell == '2' ? 2
                                                                                                    : 1;
            }
    }
    // Passes the grid's address, so the Drawn has to outlive the use of the map.
    AStarMap map() const { return AStarMap(&grid, width, height); }
};

std::vector<Pos> cells(std::initializer_list<std::pair<int, int>> list) {
    std::vector<Pos> out;
    for (auto [x, y] : list) out.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y));
    return out;
}

TEST(AStarMap, WalksStraightAlongARowAndAroundAWall) {
    const Drawn open({"....", "....", "...."});
    EXPECT_EQ(AStarMap::findPath(open.map(), Pos(0, 1), Pos(3, 1), 4), cells({{3, 1}, {2, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(AStarMap::findPath(open.map(), Pos(1, 1), Pos(2, 1), 4), cells({{2, 1}, {1, 1}}));

    // The goal counts as found when it is first reached, so each step is next to the one before.
    const Drawn walled({"..#..", "..#..", "....."});
    const std::vector<Pos> around = AStarMap::findPath(walled.map(), Pos(0, 2), Pos(4, 2), 4);
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(around.front(), Pos(4, 2));
    EXPECT_EQ(around.back(), Pos(0, 2));
    for (size_t i = 1; i < around.size(); ++i) {
        EXPECT_EQ(std::abs(around[i].x - around[i - 1].x) + std::abs(around[i].y - around[i - 1].y), 1);
        EXPECT_NE(walled.grid[static_cast<size_t>(around[i].x)][static_cast<size_t>(around[i].y)], 0);
    }
    // Two steps down, four across below the wall and two up make eight, and the start's own cell
    // is the ninth.
    EXPECT_EQ(around.size(), 9u);
}

TEST(AStarMap, FindsNothingForAGoalThatCannotBeReached) {
    const Drawn cut({"..#..", "..2..", "..#.."});
    EXPECT_TRUE(AStarMap::findPath(cut.map(), Pos(0, 0), Pos(4, 0), 4).empty());  // 2 is a wall as well
    EXPECT_TRUE(AStarMap::findPath(cut.map(), Pos(0, 0), Pos(2, 2), 4).empty());  // on a wall
    EXPECT_TRUE(AStarMap::findPath(cut.map(), Pos(0, 0), Pos(0, 0), 4).empty());  // already there
    EXPECT_TRUE(AStarMap::findPath(cut.map(), Pos(0, 0), Pos(9, 0), 4).empty());  // outside
    // Both coordinates are one past the last cell, 4 and 2.
    EXPECT_TRUE(AStarMap::findPath(cut.map(), Pos(5, 3), Pos(4, 0), 4).empty());  // from outside, on the edge
}

TEST(AStarMap, StepsDiagonallyInTheOtherMode) {
    const Drawn open({"...", "...", "..."});
    EXPECT_EQ(AStarMap::findPath(open.map(), Pos(0, 0), Pos(2, 2), 8), cells({{2, 2}, {1, 1}, {0, 0}}));
    // Without diagonals the same goal takes two steps right and two up, five cells with the start.
    EXPECT_EQ(AStarMap::findPath(open.map(), Pos(0, 0), Pos(2, 2), 4).size(), 5u);
}

}  // namespace
