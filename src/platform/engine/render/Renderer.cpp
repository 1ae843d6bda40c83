#include "platform/engine/render/Renderer.h"

#include <algorithm>

#include "platform/engine/scene/Node.h"

namespace engine {

using Kind = Renderer::Command::Kind;

namespace {

/// Room for that many vertices of the paint's triangles, in the last command when it paints alike.
Vertex* lay(std::vector<Renderer::Command>& commands, std::vector<Vertex>& vertices, const Paint& paint, size_t count) {
    const Renderer::Command* last = commands.empty() ? nullptr : &commands.back();
    if (!last || last->kind != Kind::Triangles || last->texture != paint.texture || last->program != paint.program ||
        last->blend != paint.blend) {
        Renderer::Command& command = commands.emplace_back();
        command.texture = paint.texture;
        command.program = paint.program;
        command.blend = paint.blend;
        command.firstVertex = static_cast<int>(vertices.size());
    }
    commands.back().vertexCount += static_cast<int>(count);
    const size_t first = vertices.size();
    vertices.resize(first + count);
    return vertices.data() + first;
}

/// Clear triangles leave every pixel as it was, as a node faded out does, unless they replace what is there or mark a
/// stencil, or a program of their own colours them.
bool clearLeavesAll(const Paint& paint, int markingStencil) {
    return !paint.program && paint.blend != BlendMode::Opaque && markingStencil == 0;
}

}  // namespace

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
    // A white tint leaves each colour as it is: most nodes are drawn so, and each of their vertices, and an opaque
    // one's premultiplying, are spared their products.
    const bool plainTint = paint.tint == Color4B(255, 255, 255, 255);
    const auto tint = [&](const Vertex& vertex) { return plainTint ? vertex.color : vertex.color * paint.tint; };
    const auto clear = [&](const Vertex& vertex) { return tint(vertex).a == 0; };
    if (clearLeavesAll(paint, markingStencil_) && std::all_of(vertices.begin(), vertices.end(), clear)) return;
    // Laid in place, as a frame lays thousands of vertices: the sums of `Transform::apply` and the colour's products,
    // in the same order, so that each comes out as it did one by one.
    Vertex* out = lay(commands_, vertices_, paint, vertices.size());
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
    // Two triangles of white vertices, which the tint colours alike: each corner is mapped once, and the colour
    // taken once, for the six vertices that `drawTriangles` would lay one by one.
    const Color4B tint = paint.tint;
    if (clearLeavesAll(paint, markingStencil_) && tint.a == 0) return;
    const Color4B color = tint.a == 255 ? tint : tint * Color4B(tint.a, tint.a, tint.a, 255);
    // The sums of `Transform::apply`, in its order, for each corner.
    const float left = rect.origin.x, bottom = rect.origin.y;
    const float right = left + rect.size.width, top = bottom + rect.size.height;
    const Vec2 xAxis = toWorld.xAxis, yAxis = toWorld.yAxis, origin = toWorld.origin;
    const float leftX = xAxis.x * left, leftY = xAxis.y * left, rightX = xAxis.x * right, rightY = xAxis.y * right;
    const float bottomX = yAxis.x * bottom, bottomY = yAxis.y * bottom, topX = yAxis.x * top, topY = yAxis.y * top;
    const Vec2 bottomLeft(leftX + bottomX + origin.x, leftY + bottomY + origin.y);
    const Vec2 bottomRight(rightX + bottomX + origin.x, rightY + bottomY + origin.y);
    const Vec2 topRight(rightX + topX + origin.x, rightY + topY + origin.y);
    const Vec2 topLeft(leftX + topX + origin.x, leftY + topY + origin.y);
    Vertex* out = lay(commands_, vertices_, paint, 6);
    out[0] = {bottomLeft, uv[0], color};
    out[1] = {bottomRight, uv[1], color};
    out[2] = {topRight, uv[2], color};
    out[3] = {bottomLeft, uv[0], color};
    out[4] = {topRight, uv[2], color};
    out[5] = {topLeft, uv[3], color};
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
