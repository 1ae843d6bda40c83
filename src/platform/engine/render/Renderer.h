#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/engine/base/Color.h"
#include "platform/engine/base/Geometry.h"
#include "platform/engine/render/ShaderProgram.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class Node;

struct Vertex {
    Vec2 position;
    Vec2 uv;  ///< (0, 0) is the texture's top left
    Color4B color = color::kWhite;
};

/// What triangles are filled with.
struct Paint {
    Texture* texture = nullptr;  ///< null for flat colour
    Color4B tint = color::kWhite;
    BlendMode blend = BlendMode::Normal;
    ShaderProgram* program = nullptr;

    /// With the node's displayed colour, blend mode and program.
    static Paint of(const Node& node, Texture* texture = nullptr);
};

/// Records what the nodes paint in one tick. A window or a screenshot plays the record back, so looking at a
/// frame never paints, and so never advances, the game a second time.
class Renderer {
public:
    struct Command {
        enum class Kind { Triangles, PushScissor, PopScissor, BeginStencil, UseStencil, EndStencil };

        Kind kind = Kind::Triangles;
        Ref<Texture> texture;
        Ref<ShaderProgram> program;
        BlendMode blend = BlendMode::Normal;
        int firstVertex = 0;
        int vertexCount = 0;
        Rect scissor;
        float alphaThreshold = 1;
        bool inverted = false;
    };

    void drawTriangles(const Paint& paint, const Transform& toWorld, std::span<const Vertex> vertices);
    /// Texture coordinates go bottom left, bottom right, top right, top left.
    void drawQuad(const Paint& paint, const Transform& toWorld, const Rect& rect, const std::array<Vec2, 4>& uv);
    /// The whole texture, or flat colour.
    void drawQuad(const Paint& paint, const Transform& toWorld, const Rect& rect);

    void pushScissor(const Rect& worldRect);
    void popScissor();
    /// What is drawn between `beginStencil` and `useStencil` masks what is drawn from there to `endStencil`.
    void beginStencil(float alphaThreshold, bool inverted);
    void useStencil();
    void endStencil();

    void clear();
    const std::vector<Command>& commands() const { return commands_; }
    /// In world space, with premultiplied colours.
    const std::vector<Vertex>& vertices() const { return vertices_; }

private:
    Command& add(Command::Kind kind);

    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    int markingStencil_ = 0;  ///< between `beginStencil` and `useStencil`
};

}  // namespace engine
