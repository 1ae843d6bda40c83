#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

/// One byte per cell of a map, row by row. Cells outside the grid can be asked for and are never touched.
class ByteGrid {
public:
    ByteGrid() = default;
    ByteGrid(int width, int height, uint8_t value = 0)
        : width_(width), height_(height), cells_(static_cast<size_t>(width) * height, value) {}

    bool empty() const { return cells_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int get(int x, int y, int outside = 0) const { return contains(x, y) ? cells_[y * width_ + x] : outside; }
    void set(int x, int y, int value) {
        if (contains(x, y)) cells_[y * width_ + x] = static_cast<uint8_t>(value);
    }
    void fill(uint8_t value) { std::fill(cells_.begin(), cells_.end(), value); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> cells_;
};
