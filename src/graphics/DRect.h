#pragma once

/// A rectangle of the frame buffer: the origin is the top left, and y grows downward.
struct DRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr DRect() = default;
    constexpr DRect(int left, int top, int w, int h) : x(left), y(top), width(w), height(h) {}

    bool operator==(const DRect&) const = default;
};
