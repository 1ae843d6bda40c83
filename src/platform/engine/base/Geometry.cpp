/*
 * Cuts rectangles to their overlap, boxes transformed ones and inverts transforms.
 */
#include "platform/engine/base/Geometry.h"

#include <algorithm>

namespace engine {

Rect Rect::intersection(const Rect& other) const {
    const float left = std::max(minX(), other.minX());
    const float bottom = std::max(minY(), other.minY());
    return {left, bottom, std::max(0.0f, std::min(maxX(), other.maxX()) - left),
            std::max(0.0f, std::min(maxY(), other.maxY()) - bottom)};
}

Rect Transform::apply(const Rect& rect) const {
    const Vec2 corner = apply(rect.origin);
    const Vec2 along = xAxis * rect.size.width;
    const Vec2 up = yAxis * rect.size.height;
    // Edges that point left or down pull the corner along: a 2 by 1 rectangle at the origin,
    // turned 90 degrees anticlockwise, gives a box from (-1, 0), 1 wide and 2 high.
    return {corner.x + std::min(0.0f, along.x) + std::min(0.0f, up.x),
            corner.y + std::min(0.0f, along.y) + std::min(0.0f, up.y), std::abs(along.x) + std::abs(up.x),
            std::abs(along.y) + std::abs(up.y)};
}

Transform Transform::inverse() const {
    constexpr float kFarAway = -1e8f;
    const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    if (determinant == 0) return {{}, {}, {kFarAway, kFarAway}};
    Transform result{Vec2(yAxis.y, -xAxis.y) / determinant, Vec2(-yAxis.x, xAxis.x) / determinant, {}};
    // `result` still has a zero origin here, so this applies the inverted axes alone.
    result.origin = -result.apply(origin);
    return result;
}

}  // namespace engine
