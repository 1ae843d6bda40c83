#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Runtime.h"
#include "platform/engine/backend/GlDevice.h"
#include "platform/engine/backend/WindowPointer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// A window and its graphics context. A headless one is never seen and needs no display.
class Window {
public:
    /// Null, and logged, on failure.
    static std::unique_ptr<Window> open(const RuntimeOptions& options);
    ~Window();

    void deliverEvents(Runtime& runtime);
    /// Gives how many pixels of the window it changed.
    int64_t present(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage = {},
                    const std::vector<Rect>& pieces = {});
    /// How many pixels the last present painted, as `GlDevice::getPixelsPainted` counts them.
    double getPixelsPainted() const { return device_->getPixelsPainted(); }
    /// How many draws the presents made.
    uint64_t getDrawsShown() const { return device_ ? device_->getDrawsShown() : 0; }
    std::optional<Image> capture(const Renderer& record, const FrameLayout& layout);
    /// What the presents left in the window's own buffer, or in the picture kept of it.
    std::optional<Image> captureShown(const FrameLayout& layout);
    void setTextInput(bool active);
    void setTitle(const std::string& title);
    /// From a picture file's bytes; a damaged one is logged and leaves the icon as it is.
    void setIcon(const std::string& picture);

private:
    void deliver(const SDL_Event& event, Runtime& runtime);
    void deliverWindowEvent(const SDL_Event& event, Runtime& runtime);
    /// Whether the window's buffer keeps its pixels from one frame to the next, so that a frame is drawn only where
    /// it changed: under X, where GLX can copy a part of the back buffer to the window, a back buffer never swapped
    /// keeps them; an offscreen window's buffer is never swapped.
    bool findKeptFrame();

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlDevice> device_;
    struct PartCopy {
        void* display = nullptr;
        unsigned long drawable = 0;
        void (*copy)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
        Size size;  ///< of the frame last copied
    } partCopy_;
    bool keptFrame_ = false;
    WindowPointer pointer_;
};

}  // namespace engine
