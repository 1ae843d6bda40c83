#pragma once

/// A pixel or a cell of the battle map.
struct DPoint {
    int x = 0;
    int y = 0;

    constexpr DPoint() = default;
    constexpr DPoint(int atX, int atY) : x(atX), y(atY) {}

    bool operator==(const DPoint&) const = default;
};
