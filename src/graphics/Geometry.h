/*
 * Float value types that convert implicitly to and from the engine's own, so either kind can be
 * passed where the other is expected.
 */
#pragma once

#include "platform/engine/base/Geometry.h"

// Points, sizes and rectangles as they pass between the game and the engine.

struct DPointF {
    float x = 0;
    float y = 0;

    DPointF() = default;
    DPointF(float atX, float atY) : x(atX), y(atY) {}
    DPointF(const engine::Vec2& point) : x(point.x), y(point.y) {}
    operator engine::Vec2() const { return {x, y}; }
};

struct DSizeF {
    float width = 0;
    float height = 0;

    DSizeF() = default;
    DSizeF(float w, float h) : width(w), height(h) {}
    DSizeF(const engine::Size& size) : width(size.width), height(size.height) {}
    operator engine::Size() const { return {width, height}; }
};

// The origin is the left bottom corner and y grows upward, unlike DRect, whose origin is the top
// left.
struct DRectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    DRectF() = default;
    DRectF(DPointF origin, DSizeF size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}
    // Origin and size each pass through the converting constructors above.
    DRectF(const engine::Rect& rect) : DRectF(rect.origin, rect.size) {}
    operator engine::Rect() const { return {x, y, width, height}; }

    // With y 10 and height 5 the top is 15; a negative height is not normalised and puts it below
    // y.
    float getTop() const { return y + height; }
    float getRight() const { return x + width; }
    DPointF getLeftBottom() const { return {x, y}; }
    DPointF getRightTop() const { return {getRight(), getTop()}; }
    DSizeF getSize() const { return {width, height}; }
};
