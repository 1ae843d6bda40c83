#include "platform/engine/backend/ShownFrame.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

bool sameCommand(const Renderer::Command& a, const Renderer::Command& b) {
    return a.kind == b.kind && a.texture.get() == b.texture.get() && a.program.get() == b.program.get() &&
           a.blend == b.blend && a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount &&
           a.scissor == b.scissor && a.alphaThreshold == b.alphaThreshold && a.inverted == b.inverted;
}

/// A program that reads the time draws something new every tick.
bool movesWithTime(const ShaderProgram& program) {
    return program.getFragmentSource().find("u_time") != std::string::npos ||
           program.getVertexSource().find("u_time") != std::string::npos;
}

bool samePlace(const FrameLayout& a, const FrameLayout& b) {
    return a.frame == b.frame && a.viewport == b.viewport && a.world == b.world;
}

void add(std::optional<Rect>& into, const Rect& more) {
    if (more.size.width <= 0 || more.size.height <= 0) return;
    if (!into) return void(into = more);
    const float minX = std::min(into->minX(), more.minX()), minY = std::min(into->minY(), more.minY());
    into = Rect(minX, minY, std::max(into->maxX(), more.maxX()) - minX, std::max(into->maxY(), more.maxY()) - minY);
}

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

/// Where a triangle shows `part` of its picture (in texture coordinates), through the affine map from its
/// coordinates to its corners.
Rect placeOf(const Vertex* corners, const Rect& part) {
    const Vec2 a = corners[1].uv - corners[0].uv, b = corners[2].uv - corners[0].uv;
    const float determinant = a.x * b.y - a.y * b.x;
    if (std::abs(determinant) < 1e-12f) return {};
    const Vec2 p = corners[1].position - corners[0].position, q = corners[2].position - corners[0].position;
    const auto map = [&](Vec2 uv) {
        const Vec2 d = uv - corners[0].uv;
        const float s = (d.x * b.y - d.y * b.x) / determinant, t = (a.x * d.y - a.y * d.x) / determinant;
        return corners[0].position + p * s + q * t;
    };
    std::optional<Rect> place;
    for (const Vec2 uv : {Vec2(part.minX(), part.minY()), Vec2(part.maxX(), part.minY()),
                          Vec2(part.minX(), part.maxY()), Vec2(part.maxX(), part.maxY())}) {
        const Vec2 point = map(uv);
        add(place, Rect(point.x, point.y, 0.001f, 0.001f));
    }
    return place->intersection(boxAround(corners, 3));
}

/// Whether two triangles fill `box` between them: each has three of its corners, and they leave out opposite ones.
bool fillsBox(const Vertex* triangles, const Rect& box) {
    int left[2] = {};
    for (int triangle = 0; triangle < 2; ++triangle) {
        int corners = 0;
        for (const Vertex* vertex = triangles + 3 * triangle; vertex != triangles + 3 * (triangle + 1); ++vertex) {
            const Vec2 at = vertex->position;
            if ((at.x != box.minX() && at.x != box.maxX()) || (at.y != box.minY() && at.y != box.maxY())) return false;
            corners |= 1 << ((at.x == box.maxX()) | (at.y == box.maxY()) << 1);
        }
        if (std::popcount(static_cast<unsigned>(corners)) != 3) return false;
        left[triangle] = std::countr_zero(static_cast<unsigned>(~corners & 0xF));
    }
    return (left[0] ^ left[1]) == 3;
}

/// The places that a command paints over whole, hiding what was drawn there before: its quads that replace what is
/// there, or that are opaque at every corner and of flat colour or of a picture opaque throughout.
void addCovers(const Renderer::Command& command, const Vertex* first, const Rect& scissor, std::vector<Rect>& into) {
    if (command.program) return;
    const bool replaces = command.blend == BlendMode::Opaque;
    if (!replaces && (command.blend != BlendMode::Normal || (command.texture && !command.texture->isOpaque()))) return;
    for (const Vertex* quad = first; quad + 6 <= first + command.vertexCount; quad += 6) {
        if (!replaces && std::any_of(quad, quad + 6, [](const Vertex& vertex) { return vertex.color.a != 255; }))
            continue;
        const Rect box = boxAround(quad, 6);
        if (box.size.width > 0 && box.size.height > 0 && fillsBox(quad, box)) into.push_back(box.intersection(scissor));
    }
}

bool contains(const Rect& outer, const Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

}  // namespace

std::optional<Rect> ShownFrame::findDamage(const Renderer& record, const FrameLayout& layout) const {
    using Kind = Renderer::Command::Kind;
    // What each command changed, and after how many covers were found: a later cover over it hides the change.
    struct Change {
        Rect place;
        size_t coversBefore;
    };
    std::vector<Change> changes;
    std::vector<Rect> covers;
    std::vector<Rect> scissors{Rect({}, layout.world)};
    int stencils = 0;
    const auto& vertices = record.vertices();
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Renderer::Command& command = record.commands()[i];
        if (command.kind == Kind::PushScissor) scissors.push_back(scissors.back().intersection(command.scissor));
        if (command.kind == Kind::PopScissor && scissors.size() > 1) scissors.pop_back();
        if (command.kind == Kind::BeginStencil) ++stencils;
        if (command.kind == Kind::EndStencil) stencils = std::max(stencils - 1, 0);
        if (command.kind != Kind::Triangles || command.vertexCount <= 0) continue;
        const size_t first = command.firstVertex, count = command.vertexCount;
        if (first + count > vertices.size() || first + count > vertices_.size()) return std::nullopt;
        const auto addChange = [&](const Rect& place) {
            if (place.size.width > 0 && place.size.height > 0) changes.push_back({place, covers.size()});
        };
        const size_t coversBefore = covers.size();
        if (stencils == 0) addCovers(command, &vertices[first], scissors.back(), covers);
        if (std::memcmp(&vertices[first], &vertices_[first], count * sizeof(Vertex)) != 0) {
            // A command that moves hides nothing that it did not hide before.
            covers.resize(coversBefore);
            addChange(boxAround(&vertices_[first], command.vertexCount));
            addChange(boxAround(&vertices[first], command.vertexCount));
            continue;
        }
        if (!command.texture) continue;
        const auto shown = std::find_if(pictures_.begin(), pictures_.end(),
                                        [&](const Picture& picture) { return picture.texture == command.texture; });
        if (shown == pictures_.end()) return std::nullopt;
        if (shown->texture->getRevision() == shown->revision) continue;
        const Rect& changed = command.texture->getShownChange();
        const float width = command.texture->getPixelsWide(), height = command.texture->getPixelsHigh();
        if (width <= 0 || height <= 0) return std::nullopt;
        const Rect part(changed.minX() / width, changed.minY() / height, changed.size.width / width,
                        changed.size.height / height);
        // A picture that changed may no longer be opaque where it covers.
        covers.resize(coversBefore);
        for (size_t corner = 0; corner + 3 <= count; corner += 3) addChange(placeOf(&vertices[first + corner], part));
    }
    // The device draws a pixel or two around the damage, where a change may reach through filtering.
    const float margin = 2 * layout.world.width / std::max(layout.viewport.size.width, 1.0f);
    std::optional<Rect> damage;
    for (const Change& change : changes) {
        const Rect reach(change.place.minX() - margin, change.place.minY() - margin,
                         change.place.size.width + 2 * margin, change.place.size.height + 2 * margin);
        if (std::none_of(covers.begin() + static_cast<ptrdiff_t>(change.coversBefore), covers.end(),
                         [&](const Rect& cover) { return contains(cover, reach); }))
            add(damage, change.place);
    }
    return damage ? damage : std::optional<Rect>(Rect());
}

bool ShownFrame::wouldChange(const Renderer& record, const FrameLayout& layout) {
    for (const Renderer::Command& command : record.commands()) {
        if (command.texture && command.texture->hasPendingCopy()) command.texture->copyPending();
    }
    damage_.reset();
    if (!remembered_ || !samePlace(layout, layout_)) return true;
    const auto& commands = record.commands();
    if (!std::equal(commands.begin(), commands.end(), commands_.begin(), commands_.end(), sameCommand)) return true;
    const auto& vertices = record.vertices();
    if (vertices.size() != vertices_.size()) return true;
    bool changed = std::memcmp(vertices.data(), vertices_.data(), vertices.size() * sizeof(Vertex)) != 0;
    for (const Picture& picture : pictures_) changed = changed || picture.texture->getRevision() != picture.revision;
    for (const Renderer::Command& command : commands) {
        const ShaderProgram* program = command.program.get();
        if (!program) continue;
        if (movesWithTime(*program)) return true;
        const auto taken = uniforms_.find(program);
        if (taken == uniforms_.end() || taken->second != program->getUniforms()) return true;
    }
    if (!changed) return false;
    damage_ = findDamage(record, layout);
    return true;
}

void ShownFrame::remember(const Renderer& record, const FrameLayout& layout) {
    remembered_ = true;
    layout_ = layout;
    commands_ = record.commands();
    vertices_ = record.vertices();
    pictures_.clear();
    uniforms_.clear();
    for (const Renderer::Command& command : commands_) {
        if (command.texture && (pictures_.empty() || pictures_.back().texture.get() != command.texture.get()))
            pictures_.push_back({command.texture, command.texture->getRevision()});
        if (command.texture) command.texture->takeShownChange();
        if (command.program) uniforms_[command.program.get()] = command.program->getUniforms();
    }
}

void ShownFrame::forget() {
    remembered_ = false;
    damage_.reset();
    commands_.clear();
    vertices_.clear();
    pictures_.clear();
    uniforms_.clear();
}

}  // namespace engine
