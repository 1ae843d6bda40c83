#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/input/Events.h"
#include "platform/engine/render/Image.h"

namespace engine {

class Application;
class ShownFrame;
class Window;

struct RuntimeOptions {
    bool headless = true;
    int frameWidth = 1280;
    int frameHeight = 800;
    std::string title = "qvgame";
    /// The bytes of a picture file; none leaves the system's own icon.
    std::string icon;
    /// The least size that a player may give the window; 0 sets none.
    int leastWidth = 0;
    int leastHeight = 0;
};

/// Hosts the engine for a program or a test: the frame, the loop and the way in for input.
/// One exists at a time; destroying it shuts the engine down, so let it go before the application does.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    /// Null when there is none.
    static Runtime* current();

    /// Opens the window, unless headless, and launches the application. False, and logged, when either fails.
    /// A test without an application pushes a scene on the director instead.
    bool start(Application& application);
    /// Runs that many ticks at once. With a window, each takes its events and is shown.
    void step(int ticks = 1);
    /// Ticks until the director ends and returns its status: at 60 Hz with a window, else as fast as it can.
    int run(const std::function<void()>& afterTick = {});
    void quit(int status = 0);
    bool hasQuit() const;
    bool isHeadless() const { return options_.headless; }
    /// The window's name and icon (a picture file's bytes), which a window opened later takes too.
    void setTitle(std::string title);
    void setIcon(std::string picture);
    const std::string& getIcon() const { return options_.icon; }

    // Input as the window delivers it, in frame pixels from the top left (see `Director::worldToFrame`).

    void touch(TouchPhase phase, Vec2 pixel);
    void mouse(MouseEvent::Kind kind, MouseButton button, Vec2 pixel, Vec2 scroll = {});
    /// Backspace, Enter and Back go to the attached text field when there is one.
    void key(KeyCode code, bool pressed);
    void text(std::string_view utf8);
    void enterBackground();
    void enterForeground();
    /// The window lost its picture, as when it was uncovered: the next tick draws it again.
    void windowExposed();

    /// How many frames the window has drawn. A tick whose frame shows what the window shows draws none.
    uint64_t getFramesShown() const { return framesShown_; }
    /// How many pixels those frames changed in the window, which a small change keeps to about its own.
    uint64_t getPixelsShown() const { return pixelsShown_; }
    /// How many draws those frames made, which a small change keeps to those that reach it.
    uint64_t getDrawsShown() const;
    /// How many pixels they painted, counted once for each triangle that covers one: what drawing them cost.
    double getPixelsPainted() const { return pixelsPainted_; }

    /// The last tick's frame. Nothing, and logged, when no graphics context can be had.
    std::optional<Image> capture();
    bool saveScreenshot(const std::string& pngPath);
    /// What the window shows, read back from its own buffer; nothing before it has shown a frame.
    std::optional<Image> captureShown();

private:
    bool openWindow();
    void tick();
    void present();

    RuntimeOptions options_;
    Application* application_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<ShownFrame> shown_;
    uint64_t framesShown_ = 0;
    uint64_t pixelsShown_ = 0;
    double pixelsPainted_ = 0;
    bool inBackground_ = false;
};

}  // namespace engine
