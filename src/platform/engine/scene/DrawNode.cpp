/*
 * Turns lines, frames, discs and convex polygons into one growing list of coloured triangles,
 * which each draw hands whole to the renderer. Every shape ends in drawSolidPolygon, so shapes lie
 * in the list in the order they were added.
 */
#include "platform/engine/scene/DrawNode.h"

#include <numbers>

namespace engine {

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B ink, float width) {
    if (from == to) return;
    // The direction turned a quarter and cut to half the width: from (0, 0) to (10, 0) with width
    // 2 it is (0, 1). Equal ends returned above, since their distance of 0 would be the divisor.
    const Vec2 side = Vec2(from.y - to.y, to.x - from.x) * (width / 2 / from.distance(to));
    drawSolidPolygon(std::array{from - side, to - side, to + side, from + side}, ink);
}

void DrawNode::drawRect(const Rect& rect, Color4B ink, float width) {
    const float inner = rect.size.height - 2 * width;
    drawSolidRect({rect.minX(), rect.minY(), rect.size.width, width}, ink);
    drawSolidRect({rect.minX(), rect.maxY() - width, rect.size.width, width}, ink);
    drawSolidRect({rect.minX(), rect.minY() + width, width, inner}, ink);
    drawSolidRect({rect.maxX() - width, rect.minY() + width, width, inner}, ink);
}

void DrawNode::drawSolidRect(const Rect& rect, Color4B fill) {
    drawSolidPolygon(std::array{rect.origin, Vec2(rect.maxX(), rect.minY()), Vec2(rect.maxX(), rect.maxY()),
                                Vec2(rect.minX(), rect.maxY())},
                     fill);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, Color4B fill) {
    constexpr int kSegments = 48;
    std::array<Vec2, kSegments> corners;
    for (int i = 0; i < kSegments; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSegments;
        corners[i] = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
    }
    drawSolidPolygon(corners, fill);
}

void DrawNode::drawSolidPolygon(std::span<const Vec2> corners, Color4B fill) {
    // A fan around the first corner: four corners give the triangles 0-1-2 and 0-2-3, and fewer
    // than three give none.
    for (size_t i = 2; i < corners.size(); ++i) {
        for (Vec2 corner : {corners[0], corners[i - 1], corners[i]}) triangles_.push_back({corner, {}, fill});
    }
}

void DrawNode::draw(Renderer& renderer, const Transform& toWorld) {
    renderer.drawTriangles(Paint::of(*this), toWorld, triangles_);
}

}  // namespace engine
