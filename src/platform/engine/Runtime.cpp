#include "platform/engine/Runtime.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/backend/ShownFrame.h"
#include "platform/engine/backend/Window.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/text/TextField.h"

namespace engine {
namespace {

Runtime* currentRuntime = nullptr;

Director& director() {
    return *Director::getInstance();
}

FrameLayout currentLayout() {
    return {director().getFrameSize(), director().getViewport(), director().getWinSize(),
            static_cast<float>(director().getTotalFrames()) * Director::kTickSeconds};
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), shown_(std::make_unique<ShownFrame>()) {
    currentRuntime = this;
    director().setFrameSize({options_.frameWidth, options_.frameHeight});
}

Runtime::~Runtime() {
    MainThread::shutDown();
    if (application_) application_->applicationWillTerminate();
    shown_.reset();
    director().reset();
    window_.reset();
    currentRuntime = nullptr;
}

Runtime* Runtime::current() {
    return currentRuntime;
}

bool Runtime::openWindow() {
    if (!window_) window_ = Window::open(options_);
    return window_ != nullptr;
}

bool Runtime::start(Application& application) {
    // The launch sends the game's first requests, and a headless tick waits for their answers.
    HttpClient::prepare();
    if (!options_.headless && !openWindow()) return false;
    application_ = &application;
    if (application.applicationDidFinishLaunching()) return true;
    log::error("The application did not launch");
    return false;
}

void Runtime::tick() {
    if (options_.headless) {
        MainThread::waitForBackgroundWork();
    } else if (window_) {
        window_->setTextInput(TextField::getAttached() != nullptr);
        window_->deliverEvents(*this);
    }
    if (director().isAnimating() && !hasQuit()) director().tick();
}

void Runtime::present() {
    if (!window_ || options_.headless || inBackground_) return;
    // A frame that shows what the window already shows is not drawn again: the tick that recorded it has run all the
    // same, so the game keeps its pace.
    const Renderer& record = director().getLastFrame();
    const FrameLayout layout = currentLayout();
    if (!shown_->wouldChange(record, layout)) return;
    // Nor is one whose changes show nowhere, as a picture's pixels beyond the part of it that is drawn, or a node
    // that moves beyond the world's edges.
    std::optional<Rect> damage = shown_->getDamage();
    if (damage) damage = damage->intersection(Rect({}, layout.world));
    if (!damage || (damage->size.width > 0 && damage->size.height > 0)) {
        pixelsShown_ += window_->present(record, layout, damage, shown_->getDamagePieces());
        pixelsPainted_ += window_->getPixelsPainted();
        ++framesShown_;
    }
    shown_->remember(record, layout);
}

void Runtime::step(int ticks) {
    for (int i = 0; i < ticks && !hasQuit(); ++i) {
        tick();
        present();
    }
}

int Runtime::run(const std::function<void()>& afterTick) {
    using Time = std::chrono::steady_clock;
    constexpr auto kTick = std::chrono::nanoseconds(std::chrono::seconds(1)) / Director::kTicksPerSecond;
    // A slow display drops pictures to keep the game's pace, but a long stall is not made up for.
    constexpr int kMostTicksPerPicture = 4;

    auto due = Time::now();
    while (!hasQuit()) {
        for (int i = 0; i < kMostTicksPerPicture && !hasQuit(); ++i) {
            tick();
            if (afterTick && !hasQuit()) afterTick();
            due += kTick;
            if (Time::now() < due) break;
        }
        // A run that has quit shows nothing more, nor waits for the next tick's time.
        if (options_.headless || hasQuit()) continue;
        present();
        due = std::max(due, Time::now() - kMostTicksPerPicture * kTick);
        std::this_thread::sleep_until(due);
    }
    return director().getExitStatus();
}

void Runtime::quit(int status) {
    director().end(status);
}

bool Runtime::hasQuit() const {
    return director().hasEnded();
}

void Runtime::setTitle(std::string title) {
    options_.title = std::move(title);
    if (window_) window_->setTitle(options_.title);
}

void Runtime::setIcon(std::string picture) {
    options_.icon = std::move(picture);
    if (window_) window_->setIcon(options_.icon);
}

void Runtime::touch(TouchPhase phase, Vec2 pixel) {
    // The borders around the world are not part of the screen.
    if (phase == TouchPhase::Began && !director().getViewport().containsPoint(pixel)) return;
    EventDispatcher::getInstance()->dispatchTouch(phase, director().frameToWorld(pixel));
}

void Runtime::mouse(MouseEvent::Kind kind, MouseButton button, Vec2 pixel, Vec2 scroll) {
    EventDispatcher::getInstance()->dispatchMouse({{}, kind, button, director().frameToWorld(pixel), scroll});
}

void Runtime::key(KeyCode code, bool pressed) {
    const Ref<TextField> field = TextField::getAttached();
    if (!field) return EventDispatcher::getInstance()->dispatchKey(code, pressed);
    if (!pressed) return;
    if (code == KeyCode::Backspace) field->deleteBackward();
    if (code == KeyCode::Enter) field->insertText("\n");
    if (code != KeyCode::Back) return;
    // No keyboard stands on the screen here for Back to put away: it ends the typing and goes on to the screens.
    field->detachWithIME();
    EventDispatcher::getInstance()->dispatchKey(code, pressed);
}

void Runtime::text(std::string_view utf8) {
    if (const Ref<TextField> field = TextField::getAttached()) field->insertText(utf8);
}

void Runtime::enterBackground() {
    if (std::exchange(inBackground_, true)) return;
    EventDispatcher::getInstance()->dispatchTouch(TouchPhase::Cancelled, {});
    if (application_) application_->applicationDidEnterBackground();
}

void Runtime::enterForeground() {
    shown_->forget();
    if (std::exchange(inBackground_, false) && application_) application_->applicationWillEnterForeground();
}

void Runtime::windowExposed() {
    shown_->forget();
}

uint64_t Runtime::getDrawsShown() const {
    return window_ ? window_->getDrawsShown() : 0;
}

std::optional<Image> Runtime::capture() {
    return openWindow() ? window_->capture(director().getLastFrame(), currentLayout()) : std::nullopt;
}

std::optional<Image> Runtime::captureShown() {
    return window_ && framesShown_ > 0 ? window_->captureShown(currentLayout()) : std::nullopt;
}

bool Runtime::saveScreenshot(const std::string& pngPath) {
    const auto image = capture();
    if (!image) return false;
    if (image->savePng(pngPath)) return true;
    log::error("Cannot write the screenshot {}", pngPath);
    return false;
}

}  // namespace engine
