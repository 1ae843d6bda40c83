#include "platform/engine/backend/ShownFrame.h"

#include "platform/engine/backend/Covers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

/// The same kind of drawing, whatever its triangles: those are compared apart.
bool sameCommand(const Renderer::Command& a, const Renderer::Command& b) {
    return a.kind == b.kind && a.texture.get() == b.texture.get() && a.program.get() == b.program.get() &&
           a.blend == b.blend && a.scissor == b.scissor && a.alphaThreshold == b.alphaThreshold &&
           a.inverted == b.inverted;
}

/// Beyond so many pieces the damage is taken as the box around them.
constexpr size_t kMostPieces = 4096;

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

bool contains(const Rect& outer, const Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

}  // namespace

std::optional<Rect> ShownFrame::findDamage(const Renderer& record, const FrameLayout& layout,
                                           std::vector<Rect>& pieces) const {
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
        const Renderer::Command& before = commands_[i];
        const Renderer::Command& command = record.commands()[i];
        if (command.kind == Kind::PushScissor) scissors.push_back(scissors.back().intersection(command.scissor));
        if (command.kind == Kind::PopScissor && scissors.size() > 1) scissors.pop_back();
        if (command.kind == Kind::BeginStencil) ++stencils;
        if (command.kind == Kind::EndStencil) stencils = std::max(stencils - 1, 0);
        if (command.kind != Kind::Triangles) continue;
        const size_t first = command.firstVertex, count = command.vertexCount;
        const size_t firstBefore = before.firstVertex, countBefore = before.vertexCount;
        if (first + count > vertices.size() || firstBefore + countBefore > vertices_.size()) return std::nullopt;
        const Vertex* now = vertices.data() + first;
        const Vertex* was = vertices_.data() + firstBefore;
        const auto addChange = [&](const Rect& place) {
            if (place.size.width > 0 && place.size.height > 0) changes.push_back({place, covers.size()});
        };
        const size_t coversBefore = covers.size();
        if (stencils == 0) addCovers(command, now, scissors.back(), covers);
        if (count != countBefore || (count > 0 && std::memcmp(now, was, count * sizeof(Vertex)) != 0)) {
            // A command that moves hides nothing that it did not hide before.
            covers.resize(coversBefore);
            // What stayed at either end, as the letters of a label around a changed one, changed nothing.
            const auto same = [](const Vertex* a, const Vertex* b) {
                return std::memcmp(a, b, 3 * sizeof(Vertex)) == 0;
            };
            size_t head = 0, tail = 0;
            while (head + 3 <= std::min(count, countBefore) && same(now + head, was + head)) head += 3;
            while (head + tail + 3 <= std::min(count, countBefore) &&
                   same(now + count - tail - 3, was + countBefore - tail - 3))
                tail += 3;
            // Each triangle that moved, where it was and where the one in its place is: a rain of many drops
            // changes only around each drop, and the one in a drop's place may be the next, as the first of them
            // may have fallen out meanwhile.
            for (const Vertex* triangles : {was, now}) {
                const size_t end = (triangles == was ? countBefore : count) - tail;
                for (size_t corner = head; corner + 3 <= end; corner += 3) {
                    if (count != countBefore || !same(now + corner, was + corner))
                        addChange(boxAround(triangles + corner, 3));
                }
            }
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
        for (size_t corner = 0; corner + 3 <= count; corner += 3) addChange(placeOf(now + corner, part));
    }
    // The device draws a pixel or two around the damage, where a change may reach through filtering.
    const float margin = 2 * layout.world.width / std::max(layout.viewport.size.width, 1.0f);
    const Rect world({}, layout.world);
    std::optional<Rect> damage;
    for (const Change& change : changes) {
        const Rect reach(change.place.minX() - margin, change.place.minY() - margin,
                         change.place.size.width + 2 * margin, change.place.size.height + 2 * margin);
        if (std::any_of(covers.begin() + static_cast<ptrdiff_t>(change.coversBefore), covers.end(),
                        [&](const Rect& cover) { return contains(cover, reach); }))
            continue;
        const Rect seen = change.place.intersection(world);
        if (seen.size.width <= 0 || seen.size.height <= 0 || (!pieces.empty() && pieces.back() == seen)) continue;
        pieces.push_back(seen);
        add(damage, seen);
    }
    if (pieces.size() <= 1 || pieces.size() > kMostPieces) pieces.clear();
    return damage ? damage : std::optional<Rect>(Rect());
}

bool ShownFrame::wouldChange(const Renderer& record, const FrameLayout& layout) {
    for (const Renderer::Command& command : record.commands()) {
        if (command.texture && command.texture->hasPendingCopy()) command.texture->copyPending();
    }
    damage_.reset();
    pieces_.clear();
    if (!remembered_ || !samePlace(layout, layout_)) return true;
    const auto& commands = record.commands();
    if (!std::equal(commands.begin(), commands.end(), commands_.begin(), commands_.end(), sameCommand)) return true;
    const auto& vertices = record.vertices();
    // A frame that drew nothing has no vertices, and no memory of them to compare.
    bool changed =
        vertices.size() != vertices_.size() ||
        (!vertices.empty() && std::memcmp(vertices.data(), vertices_.data(), vertices.size() * sizeof(Vertex)) != 0);
    for (size_t i = 0; i < commands.size() && !changed; ++i)
        changed = commands[i].vertexCount != commands_[i].vertexCount;
    for (const Picture& picture : pictures_) changed = changed || picture.texture->getRevision() != picture.revision;
    for (const Renderer::Command& command : commands) {
        const ShaderProgram* program = command.program.get();
        if (!program) continue;
        if (movesWithTime(*program)) return true;
        const auto taken = uniforms_.find(program);
        if (taken == uniforms_.end() || taken->second != program->getUniforms()) return true;
    }
    if (!changed) return false;
    damage_ = findDamage(record, layout, pieces_);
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
    pieces_.clear();
    commands_.clear();
    vertices_.clear();
    pictures_.clear();
    uniforms_.clear();
}

}  // namespace engine
