#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/render/Renderer.h"

namespace engine {

/// Where a recorded frame goes.
struct FrameLayout {
    Size frame;     ///< pixels
    Rect viewport;  ///< the world's place in the frame, from the top left
    Size world;
    float seconds = 0;
};

/// Plays recorded frames with OpenGL ES 2. It lives inside a current context, whose objects die with that context.
class GlDevice {
public:
    /// Loads the functions that a device calls, once. False, and logged, when the library or one of them is missing:
    /// then no device may be made.
    static bool load();

    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    void play(const Renderer& record, const FrameLayout& layout);
    /// Plays into a picture of the frame that the device keeps, within `damage` (in the world's units) alone when
    /// there is one, and copies that picture to the frame: a small change costs about its own pixels to draw.
    void show(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage);
    /// Plays into a buffer of its own and reads that back.
    std::optional<Image> capture(const Renderer& record, const FrameLayout& layout);
    /// Frees what a device, if there is one, holds of the texture.
    static void forget(const Texture& texture);

private:
    void drawTriangles(const Renderer::Command& command, const FrameLayout& layout);
    void bind(Texture* texture);
    /// 0 when the sources do not compile.
    unsigned programFor(const std::string& vertex, const std::string& fragment);
    void applyScissor(const FrameLayout& layout);
    void beginStencil(const Renderer::Command& command);
    void applyStencil();

    std::map<std::string, unsigned> programs_;
    unsigned plainProgram_ = 0;
    unsigned maskProgram_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned vertexBuffer_ = 0;
    std::vector<Rect> scissors_;
    int stencilDepth_ = 0;
    std::optional<float> maskThreshold_;  // set while a stencil is being painted
    std::optional<Rect> damage_;          // set while a show plays a part of the frame
    unsigned canvas_ = 0, canvasTarget_ = 0, canvasStencil_ = 0;
    Size canvasSize_;
};

}  // namespace engine
