#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/backend/GlDevice.h"

namespace engine {

/// What the window shows now. A game that stands still records the same frame tick after tick; a window that drew it
/// again would only spend the processor on the same pixels, so it asks here first.
class ShownFrame {
public:
    /// Whether playing the record would show anything but what `remember` last took: other triangles, another place
    /// in the frame, a picture whose pixels changed since, or a program that moves with time or took new uniforms.
    /// Takes the pending copies of the pictures it plays, which showing it would take anyway.
    bool wouldChange(const Renderer& record, const FrameLayout& layout);
    void remember(const Renderer& record, const FrameLayout& layout);
    /// After `wouldChange` said yes: the part of the world that the change touches, or none when it may be all of it
    /// (another layout, other commands, a program that moves with time or took new uniforms).
    const std::optional<Rect>& getDamage() const { return damage_; }
    /// The places within that box that changed, where they are several and leave some of it as it was; else none.
    const std::vector<Rect>& getDamagePieces() const { return pieces_; }
    /// The window lost what it showed, as when it was covered: the next frame is drawn whatever it holds.
    void forget();

private:
    struct Picture {
        Ref<Texture> texture;
        unsigned revision = 0;
    };

    /// The damage that the commands make, from what they showed and what they show now, but for what a later command
    /// paints over whole, and its pieces.
    std::optional<Rect> findDamage(const Renderer& record, const FrameLayout& layout, std::vector<Rect>& pieces) const;

    bool remembered_ = false;
    std::optional<Rect> damage_;
    std::vector<Rect> pieces_;
    FrameLayout layout_;
    std::vector<Renderer::Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<Picture> pictures_;
    std::map<const ShaderProgram*, std::map<std::string, ShaderProgram::Uniform>> uniforms_;
};

}  // namespace engine
