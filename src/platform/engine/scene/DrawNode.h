#pragma once

#include <span>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Node.h"

namespace engine {

/// Flat shapes in node space; they stay until `clear`.
class DrawNode : public Node {
public:
    static DrawNode* create() { return engine::create<DrawNode>(); }

    void drawLine(Vec2 from, Vec2 to, Color4B ink, float width = 1);
    void drawRect(const Rect& rect, Color4B ink, float width = 1);
    void drawSolidRect(const Rect& rect, Color4B fill);
    void drawSolidCircle(Vec2 center, float radius, Color4B fill);
    /// The corners must make a convex shape.
    void drawSolidPolygon(std::span<const Vec2> corners, Color4B fill);
    void clear() { triangles_.clear(); }

    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    std::vector<Vertex> triangles_;
};

}  // namespace engine
