#include "platform/engine/backend/Window.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/engine/Director.h"
#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Log.h"

// Null unless the program runs under the leak checker.
extern "C" [[gnu::weak]] void __lsan_disable();
extern "C" [[gnu::weak]] void __lsan_enable();

namespace engine {
namespace {

/// Graphics drivers keep memory to the end and are unloaded before the leak check, which would count it as ours.
struct DriverCall {
    DriverCall() {
        if (__lsan_disable) __lsan_disable();
    }
    ~DriverCall() {
        if (__lsan_enable) __lsan_enable();
    }
};

/// Keeps the graphics driver's libraries loaded until the process ends. Unloaded at shutdown, they leave stale entries
/// in the threads' tables of thread-local storage, which the leak checker's walk over those tables then stumbles on.
void pinGraphicsDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void*) {
            const std::string_view path = library->dlpi_name ? library->dlpi_name : "";
            if (path.find("_dri.so") != std::string_view::npos || path.find("libgallium") != std::string_view::npos ||
                path.find("mesa") != std::string_view::npos)
                dlopen(library->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

/// The software renderer shares every frame among threads of its own, by default one for each core, and wakes them all
/// for each frame however little of it changed: on 15 cores a frame that changed no pixel took 0.9 ms of the processor,
/// where four threads take 0.4 ms, and a small animation cost more than its pixels did. Four still draw a whole frame
/// within a tick. Set before the driver starts, which reads it once; a player's own choice stands, and other drivers
/// ignore it.
void drawOnFewThreads() {
    constexpr unsigned kMostThreads = 4;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

/// The keypad's Enter and digits are those of the keyboard.
constexpr std::pair<SDL_Keycode, KeyCode> kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Back},
    {SDLK_AC_BACK, KeyCode::Back},
    {SDLK_KP_ENTER, KeyCode::Enter},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftCtrl},
    {SDLK_RCTRL, KeyCode::RightCtrl},
    {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},
    {SDLK_DOWN, KeyCode::Down},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_KP_0, keyOf('0')},
    {SDLK_KP_1, keyOf('1')},
    {SDLK_KP_2, keyOf('2')},
    {SDLK_KP_3, keyOf('3')},
    {SDLK_KP_4, keyOf('4')},
    {SDLK_KP_5, keyOf('5')},
    {SDLK_KP_6, keyOf('6')},
    {SDLK_KP_7, keyOf('7')},
    {SDLK_KP_8, keyOf('8')},
    {SDLK_KP_9, keyOf('9')},
};

KeyCode translateKey(SDL_Keycode key) {
    for (const auto& [theirs, ours] : kKeys) {
        if (key == theirs) return ours;
    }
    return key > 0 && key <= SDLK_DELETE ? keyOf(static_cast<char>(key)) : KeyCode::None;
}

}  // namespace

std::unique_ptr<Window> Window::open(const RuntimeOptions& options) {
    const DriverCall driver;
    const Sdl* sdl = engine::sdl();
    if (!sdl) return nullptr;
    const auto fail = [sdl](const char* what) {
        log::error("Cannot {}: {}", what, sdl->getError());
        return nullptr;
    };
    // A headless run draws only whole pictures, to read them back, and those the threads draw sooner.
    if (!options.headless) drawOnFewThreads();
    if (options.headless) {
        sdl->setHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Nobody reads a headless run's events, so an interrupt must not be turned into one.
        sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    sdl->setHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    auto result = std::make_unique<Window>();
    result->videoStarted_ = sdl->initSubSystem(SDL_INIT_VIDEO) == 0;
    if (!result->videoStarted_) return fail("start the video system");
    sdl->setContextAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->setContextAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl->setContextAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        sdl->setContextAttribute(channel, 8);
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | (options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    result->window_ = sdl->createWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.frameWidth, options.frameHeight, flags);
    if (!result->window_) return fail("open a window");
    result->context_ = sdl->createContext(result->window_);
    if (!result->context_) return fail("make an OpenGL ES 2 context");
    if (!GlDevice::load()) return nullptr;
    pinGraphicsDrivers();
    // The loop keeps its own time, whatever the display's rate.
    sdl->setSwapInterval(0);
    result->device_ = std::make_unique<GlDevice>();
    result->keptFrame_ = result->findKeptFrame();
    result->device_->setFrameKeepsPixels(result->keptFrame_);
    if (!options.headless) {
        result->setIcon(options.icon);
        if (options.leastWidth > 0 && options.leastHeight > 0)
            sdl->setWindowMinimumSize(result->window_, options.leastWidth, options.leastHeight);
    }
    return result;
}

Window::~Window() {
    const DriverCall driver;
    device_.reset();
    if (context_) sdl()->deleteContext(context_);
    if (window_) sdl()->destroyWindow(window_);
    if (videoStarted_) sdl()->quitSubSystem(SDL_INIT_VIDEO);
}

bool Window::findKeptFrame() {
    const std::string_view driver = sdl()->videoDriver() ? sdl()->videoDriver() : "";
    if (driver == "offscreen") return true;
    if (driver != "x11") return false;
    const auto find = [](const char* name, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(sdl()->glFunction(name));
        return function != nullptr;
    };
    void* (*currentDisplay)() = nullptr;
    void* (*currentContext)() = nullptr;
    unsigned long (*currentDrawable)() = nullptr;
    int (*queryContext)(void*, void*, int, int*) = nullptr;
    const char* (*extensions)(void*, int) = nullptr;
    if (!find("glXGetCurrentDisplay", currentDisplay) || !find("glXGetCurrentContext", currentContext) ||
        !find("glXGetCurrentDrawable", currentDrawable) || !find("glXQueryContext", queryContext) ||
        !find("glXQueryExtensionsString", extensions) || !find("glXCopySubBufferMESA", partCopy_.copy))
        return false;
    // A context of EGL under X has no current GLX context.
    void* const display = currentDisplay();
    void* const context = currentContext();
    constexpr int kGlxScreen = 0x800C;
    int screen = 0;
    if (!display || !context || queryContext(display, context, kGlxScreen, &screen) != 0) return false;
    const std::string_view names = extensions(display, screen) ? extensions(display, screen) : "";
    const auto has = [&](std::string_view name) {
        for (size_t at = names.find(name); at != std::string_view::npos; at = names.find(name, at + 1)) {
            const size_t end = at + name.size();
            if ((at == 0 || names[at - 1] == ' ') && (end == names.size() || names[end] == ' ')) return true;
        }
        return false;
    };
    partCopy_.display = display;
    partCopy_.drawable = currentDrawable();
    return has("GLX_MESA_copy_sub_buffer") && partCopy_.drawable != 0;
}

int64_t Window::present(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage,
                        const std::vector<Rect>& pieces) {
    const DriverCall driver;
    // The driver learns at a swap that the window took another size, and only then gives its buffer that size.
    const bool copied = keptFrame_ && partCopy_.copy;
    if (copied && std::exchange(partCopy_.size, layout.frame) != layout.frame) sdl()->swapWindow(window_);
    const Rect changed = device_->show(record, layout, damage, pieces);
    const auto left = static_cast<int>(changed.minX()), bottom = static_cast<int>(changed.minY());
    const auto width = static_cast<int>(changed.size.width), height = static_cast<int>(changed.size.height);
    if (copied) {
        partCopy_.copy(partCopy_.display, partCopy_.drawable, left, bottom, width, height);
    } else if (!keptFrame_) {
        sdl()->swapWindow(window_);
    }
    return static_cast<int64_t>(width) * height;
}

std::optional<Image> Window::capture(const Renderer& record, const FrameLayout& layout) {
    const DriverCall driver;
    return device_->capture(record, layout);
}

std::optional<Image> Window::captureShown(const FrameLayout& layout) {
    const DriverCall driver;
    return device_->readShown(layout);
}

void Window::setTitle(const std::string& title) {
    sdl()->setWindowTitle(window_, title.c_str());
}

void Window::setIcon(const std::string& picture) {
    if (picture.empty()) return;
    const auto image = Image::decode(picture.data(), picture.size());
    if (!image || image->width == 0) return log::warn("The window's icon is no picture");
    // The surface borrows the pixels; the window keeps a copy of its own.
    SDL_Surface* surface = sdl()->createSurfaceFrom(const_cast<uint8_t*>(image->pixels.data()), image->width,
                                                    image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return log::warn("Cannot make the window's icon: {}", sdl()->getError());
    sdl()->setWindowIcon(window_, surface);
    sdl()->freeSurface(surface);
}

void Window::setTextInput(bool active) {
    if (active == (sdl()->isTextInputActive() == SDL_TRUE)) return;
    active ? sdl()->startTextInput() : sdl()->stopTextInput();
}

void Window::deliverEvents(Runtime& runtime) {
    SDL_Event event;
    while (sdl()->pollEvent(&event)) deliver(event, runtime);
}

void Window::deliver(const SDL_Event& event, Runtime& runtime) {
    switch (event.type) {
        case SDL_QUIT: return runtime.quit();
        case SDL_WINDOWEVENT:
            // The buttons are let go before the window is put away.
            pointer_.deliver(event, runtime);
            return deliverWindowEvent(event, runtime);
        case SDL_TEXTINPUT: return runtime.text(event.text.text);
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return pointer_.deliver(event, runtime);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = translateKey(event.key.keysym.sym);
            if (key == KeyCode::None || (event.key.repeat && key != KeyCode::Backspace)) return;
            return runtime.key(key, event.type == SDL_KEYDOWN);
        }
        default: return;
    }
}

void Window::deliverWindowEvent(const SDL_Event& event, Runtime& runtime) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Director::getInstance()->resizeFrame({event.window.data1, event.window.data2});
        case SDL_WINDOWEVENT_EXPOSED: return runtime.windowExposed();
        case SDL_WINDOWEVENT_MINIMIZED: return runtime.enterBackground();
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: return runtime.enterForeground();
        default: return;
    }
}

}  // namespace engine
