/*
 * Finds the axis-parallel quads in a command that hide or evenly darken what lies beneath them, so
 * that a caller can leave out or recolour earlier drawing. Vertices are read in sixes, two
 * triangles to a quad. A quad counts only when fillsBox confirms that its triangles fill their
 * bounding box exactly, and the result is cut to the scissor.
 */
#include "platform/engine/backend/Covers.h"

#include <algorithm>
#include <bit>

#include "platform/engine/render/Texture.h"

namespace engine {
namespace {

/// Whether two triangles fill `box` between them: each has three of its corners, and they leave out opposite ones.
bool fillsBox(const Vertex* triangles, const Rect& box) {
    int left[2] = {};
    for (int triangle = 0; triangle < 2; ++triangle) {
        int corners = 0;
        for (const Vertex* vertex = triangles + 3 * triangle; vertex != triangles + 3 * (triangle + 1); ++vertex) {
            const Vec2 at = vertex->position;
            // The comparison is exact on purpose: boxAround took the edges from these same
            // vertices, so a true corner matches to the bit, and a rotated quad fails.
            if ((at.x != box.minX() && at.x != box.maxX()) || (at.y != box.minY() && at.y != box.maxY())) return false;
            // Bit 0 of a corner's number means right and bit 1 means top: 0 is bottom left, 1
            // bottom right, 2 top left and 3 top right.
            corners |= 1 << ((at.x == box.maxX()) | (at.y == box.maxY()) << 1);
        }
        if (std::popcount(static_cast<unsigned>(corners)) != 3) return false;
        // Corners 0, 1 and 3 give the mask 11; the one bit left of 15 is 4, so corner 2 is the one
        // left out.
        left[triangle] = std::countr_zero(static_cast<unsigned>(~corners & 0xF));
    }
    // Opposite corners differ in both bits: 0 ^ 3 and 1 ^ 2 are both 3. Any other pair would make
    // the triangles overlap and leave a gap.
    return (left[0] ^ left[1]) == 3;
}

}  // namespace

Rect boxAround(const Vertex* first, int count) {
    if (count <= 0) return {};
    float minX = first->position.x, maxX = minX, minY = first->position.y, maxY = minY;
    for (const Vertex* vertex = first; vertex != first + count; ++vertex) {
        minX = std::min(minX, vertex->position.x);
        maxX = std::max(maxX, vertex->position.x);
        minY = std::min(minY, vertex->position.y);
        maxY = std::max(maxY, vertex->position.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void addCovers(const Renderer::Command& command, const Vertex* first, const Rect& scissor, std::vector<Rect>& into) {
    if (command.program) return;
    // A replacing command writes its pixels whatever their alpha, so neither its texture nor its
    // vertex colours need to be opaque.
    const bool replaces = command.blend == BlendMode::Opaque;
    if (!replaces && (command.blend != BlendMode::Normal || (command.texture && !command.texture->isOpaque()))) return;
    for (const Vertex* quad = first; quad + 6 <= first + command.vertexCount; quad += 6) {
        if (!replaces && std::any_of(quad, quad + 6, [](const Vertex& vertex) { return vertex.color.a != 255; }))
            continue;
        const Rect box = boxAround(quad, 6);
        if (box.size.width > 0 && box.size.height > 0 && fillsBox(quad, box)) into.push_back(box.intersection(scissor));
    }
}

void addShades(const Renderer::Command& command, const Vertex* first, const Rect& scissor, std::vector<Shade>& into) {
    if (command.program || command.texture || command.blend != BlendMode::Normal || command.vertexCount % 6 != 0)
        return;
    // Only a command that does nothing else: where it is left out, all of it is.
    const size_t before = into.size();
    for (const Vertex* quad = first; quad + 6 <= first + command.vertexCount; quad += 6) {
        const Color4B color = quad->color;
        const Rect box = boxAround(quad, 6);
        if (color.r != 0 || color.g != 0 || color.b != 0 || color.a == 255 ||
            std::any_of(quad, quad + 6, [&](const Vertex& vertex) { return vertex.color != color; }) ||
            box.size.width <= 0 || box.size.height <= 0 || !fillsBox(quad, box))
            return into.resize(before);
        // Black of alpha 102 leaves 1 - 102 / 255 = 0.6 of the colour beneath.
        into.push_back({box.intersection(scissor), 1 - color.a / 255.0f});
    }
}

bool takesShade(const Renderer::Command& command) {
    using Kind = Renderer::Command::Kind;
    // Scissor commands draw nothing, so a shade may be moved past them.
    if (command.kind == Kind::PushScissor || command.kind == Kind::PopScissor) return true;
    return command.kind == Kind::Triangles && !command.program &&
           (command.blend == BlendMode::Normal || command.blend == BlendMode::Additive ||
            command.blend == BlendMode::Opaque);
}

}  // namespace engine
