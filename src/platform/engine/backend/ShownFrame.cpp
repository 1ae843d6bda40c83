#include "platform/engine/backend/ShownFrame.h"

#include <algorithm>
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

}  // namespace

std::optional<Rect> ShownFrame::findDamage(const Renderer& record) const {
    std::optional<Rect> damage;
    const auto& vertices = record.vertices();
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Renderer::Command& command = record.commands()[i];
        if (command.kind != Renderer::Command::Kind::Triangles || command.vertexCount <= 0) continue;
        const size_t first = command.firstVertex, count = command.vertexCount;
        if (first + count > vertices.size() || first + count > vertices_.size()) return std::nullopt;
        if (std::memcmp(&vertices[first], &vertices_[first], count * sizeof(Vertex)) != 0) {
            add(damage, boxAround(&vertices_[first], command.vertexCount));
            add(damage, boxAround(&vertices[first], command.vertexCount));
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
        for (size_t corner = 0; corner + 3 <= count; corner += 3) add(damage, placeOf(&vertices[first + corner], part));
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
    damage_ = findDamage(record);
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
