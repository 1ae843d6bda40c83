#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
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
    /// How many of the frame's pixels the triangles of the last play covered, counted once for each triangle that
    /// covers them: what the drawing cost, more than what it changed.
    double getPixelsPainted() const { return pixelsPainted_; }
    /// Plays within `damage` (in the world's units) alone when there is one, and there within its `pieces` alone when
    /// there are some, into a picture of the frame that the device keeps and then copies to the frame whole, or,
    /// where the frame keeps its pixels, straight into it. Gives the part of the frame that changed, in pixels from
    /// its bottom left.
    Rect show(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage,
              const std::vector<Rect>& pieces = {});
    /// A frame that keeps its pixels from one show to the next, such as a window's buffer that is copied out in part
    /// and never swapped, needs no picture of its own: a small change then costs no more than its own pixels.
    void setFrameKeepsPixels(bool keeps) { frameKeepsPixels_ = keeps; }
    /// How many draws the shows have made, of which a small change makes only those that reach it.
    uint64_t getDrawsShown() const { return drawsShown_; }
    /// Plays into a buffer of its own and reads that back.
    std::optional<Image> capture(const Renderer& record, const FrameLayout& layout);
    /// Reads back what the shows left: the frame that keeps its pixels, or the device's picture of it.
    std::optional<Image> readShown(const FrameLayout& layout);
    /// Frees what a device, if there is one, holds of the texture.
    static void forget(const Texture& texture);

private:
    Rect showInFrame(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage,
                     const std::vector<Rect>& pieces);
    /// Whether the command's triangles reach into the scissor.
    bool reachesScissor(std::span<const Vertex> vertices, const Renderer::Command& command) const;
    void drawTriangles(const Renderer::Command& command, const FrameLayout& layout);
    void bind(Texture* texture);
    /// 0 when the sources do not compile.
    unsigned programFor(const std::string& vertex, const std::string& fragment);
    void applyScissor(const FrameLayout& layout);
    void beginStencil(const Renderer::Command& command);
    void applyStencil();
    /// Makes the commands and triangles that draw the record within the boxes alone, but for what is hidden there,
    /// from black there unless `black` is false.
    void cutTo(const Renderer& record, const std::vector<Rect>& boxes, const FrameLayout& layout, bool black);

    std::map<std::string, unsigned> programs_;
    unsigned plainProgram_ = 0;
    unsigned colourProgram_ = 0;
    unsigned maskProgram_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned vertexBuffer_ = 0;
    std::vector<Rect> scissors_;
    int stencilDepth_ = 0;
    std::optional<float> maskThreshold_;  // set while a stencil is being painted
    std::optional<Rect> damage_;          // set while a show plays a part of the frame
    std::vector<Rect> pieces_;            // and the places in it that changed, if several
    // What a play within pieces draws: the record's triangles cut to them.
    std::vector<Renderer::Command> cutCommands_;
    std::vector<Vertex> cutVertices_;
    double pixelsPainted_ = 0;
    std::vector<Vertex> inside_;
    Rect played_;  // the pixels that the last play drew, from the frame's bottom left
    uint64_t draws_ = 0;
    uint64_t drawsShown_ = 0;
    bool frameKeepsPixels_ = false;
    Size keptSize_;  // of the frame that kept them
    unsigned canvas_ = 0, canvasTarget_ = 0, canvasStencil_ = 0;
    Size canvasSize_;
};

}  // namespace engine
