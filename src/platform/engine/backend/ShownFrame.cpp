#include "platform/engine/backend/ShownFrame.h"

#include <algorithm>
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

}  // namespace

bool ShownFrame::wouldChange(const Renderer& record, const FrameLayout& layout) {
    for (const Renderer::Command& command : record.commands()) {
        if (command.texture && command.texture->hasPendingCopy()) command.texture->copyPending();
    }
    if (!remembered_ || !samePlace(layout, layout_)) return true;
    const auto& commands = record.commands();
    if (!std::equal(commands.begin(), commands.end(), commands_.begin(), commands_.end(), sameCommand)) return true;
    const auto& vertices = record.vertices();
    if (vertices.size() != vertices_.size() ||
        std::memcmp(vertices.data(), vertices_.data(), vertices.size() * sizeof(Vertex)) != 0)
        return true;
    for (const Picture& picture : pictures_) {
        if (picture.texture->getRevision() != picture.revision) return true;
    }
    for (const Renderer::Command& command : commands) {
        const ShaderProgram* program = command.program.get();
        if (!program) continue;
        if (movesWithTime(*program)) return true;
        const auto taken = uniforms_.find(program);
        if (taken == uniforms_.end() || taken->second != program->getUniforms()) return true;
    }
    return false;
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
        if (command.program) uniforms_[command.program.get()] = command.program->getUniforms();
    }
}

void ShownFrame::forget() {
    remembered_ = false;
    commands_.clear();
    vertices_.clear();
    pictures_.clear();
    uniforms_.clear();
}

}  // namespace engine
