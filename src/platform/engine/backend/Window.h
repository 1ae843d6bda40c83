#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Runtime.h"
#include "platform/engine/backend/GlDevice.h"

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
    void present(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage = {});
    std::optional<Image> capture(const Renderer& record, const FrameLayout& layout);
    void setTextInput(bool active);
    void setTitle(const std::string& title);
    /// From a picture file's bytes; a damaged one is logged and leaves the icon as it is.
    void setIcon(const std::string& picture);

private:
    void deliver(const SDL_Event& event, Runtime& runtime);
    void deliverWindowEvent(const SDL_Event& event, Runtime& runtime);

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlDevice> device_;
    Vec2 pointer_;
    bool fingerDown_ = false;
};

}  // namespace engine
