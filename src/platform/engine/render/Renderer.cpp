#include "platform/engine/render/Renderer.h"

#include <algorithm>

#include "platform/engine/scene/Node.h"

namespace engine {

using Kind = Renderer::Command::Kind;

Paint Paint::of(const Node& node, Texture* texture) {
    return {texture, node.getDisplayedColor(), node.getBlendMode(), node.getShaderProgram()};
}

Renderer::Command& Renderer::add(Kind kind) {
    Command& command = commands_.emplace_back();
    command.kind = kind;
    return command;
}

void Renderer::drawTriangles(const Paint& paint, const Transform& toWorld, std::span<const Vertex> vertices) {
    if (vertices.empty()) return;
    // Clear triangles leave every pixel as it was, as a node faded out does, unless they replace what is there or
    // mark a stencil, or a program of their own colours them.
    // A white tint leaves each colour as it is: most nodes are drawn so, and each of their vertices, and an opaque
    // one's premultiplying, are spared their products.
    const bool plainTint = paint.tint == Color4B(255, 255, 255, 255);
    const auto tint = [&](const Vertex& vertex) { return plainTint ? vertex.color : vertex.color * paint.tint; };
    const auto clear = [&](const Vertex& vertex) { return tint(vertex).a == 0; };
    if (!paint.program && paint.blend != BlendMode::Opaque && markingStencil_ == 0 &&
        std::all_of(vertices.begin(), vertices.end(), clear))
        return;
    const Command* last = commands_.empty() ? nullptr : &commands_.back();
    if (!last || last->kind != Kind::Triangles || last->texture != paint.texture || last->program != paint.program ||
        last->blend != paint.blend) {
        Command& command = add(Kind::Triangles);
        command.texture = paint.texture;
        command.program = paint.program;
        command.blend = paint.blend;
        command.firstVertex = static_cast<int>(vertices_.size());
    }
    commands_.back().vertexCount += static_cast<int>(vertices.size());
    // Laid in place, as a frame lays thousands of vertices: the sums of `Transform::apply` and the colour's products,
    // in the same order, so that each comes out as it did one by one.
    const size_t first = vertices_.size();
    vertices_.resize(first + vertices.size());
    Vertex* out = vertices_.data() + first;
    const Vec2 xAxis = toWorld.xAxis, yAxis = toWorld.yAxis, origin = toWorld.origin;
    for (const Vertex& vertex : vertices) {
        const Vec2 p = vertex.position;
        Color4B color = plainTint ? vertex.color : vertex.color * paint.tint;
        if (color.a != 255) color = color * Color4B(color.a, color.a, color.a, 255);
        *out++ = {
            {xAxis.x * p.x + yAxis.x * p.y + origin.x, xAxis.y * p.x + yAxis.y * p.y + origin.y}, vertex.uv, color};
    }
}

void Renderer::drawQuad(const Paint& paint, const Transform& toWorld, const Rect& rect, const std::array<Vec2, 4>& uv) {
    if (rect.size.isEmpty()) return;
    const Vertex bottomLeft{rect.origin, uv[0]}, bottomRight{{rect.maxX(), rect.minY()}, uv[1]};
    const Vertex topRight{{rect.maxX(), rect.maxY()}, uv[2]}, topLeft{{rect.minX(), rect.maxY()}, uv[3]};
    drawTriangles(paint, toWorld, std::array{bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

void Renderer::drawQuad(const Paint& paint, const Transform& toWorld, const Rect& rect) {
    drawQuad(paint, toWorld, rect, {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)});
}

void Renderer::pushScissor(const Rect& worldRect) {
    add(Kind::PushScissor).scissor = worldRect;
}

void Renderer::popScissor() {
    add(Kind::PopScissor);
}

void Renderer::beginStencil(float alphaThreshold, bool inverted) {
    Command& command = add(Kind::BeginStencil);
    command.alphaThreshold = alphaThreshold;
    command.inverted = inverted;
    ++markingStencil_;
}

void Renderer::useStencil() {
    add(Kind::UseStencil);
    markingStencil_ = std::max(markingStencil_ - 1, 0);
}

void Renderer::endStencil() {
    add(Kind::EndStencil);
}

void Renderer::clear() {
    commands_.clear();
    vertices_.clear();
    markingStencil_ = 0;
}

}  // namespace engine
