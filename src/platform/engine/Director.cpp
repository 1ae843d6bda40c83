/*
 * Drives the game frame by frame and keeps the stack of scenes. Pushing, replacing and popping
 * change only the stack; `switchScene` compares its top with the running scene once a tick and
 * makes the change then. `tick` moves time, work and timers on before it switches and paints, and
 * releases kept objects last. The size methods fit the design's world into the window and convert
 * points both ways.
 */
#include "platform/engine/Director.h"

#include <algorithm>
#include <utility>

#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/text/Label.h"

namespace engine {

// `tick` advances the clock and the scheduler by one step each, so both must count the same number
// of steps to a second.
static_assert(Director::kTicksPerSecond == Clock::kTicksPerSecond);

Director::Director() : renderer_(std::make_unique<Renderer>()) {}

Director::~Director() = default;

Director* Director::getInstance() {
    return &immortal<Director>();
}

void Director::pushScene(Scene* scene) {
    if (scene) stack_.emplace_back(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) return pushScene(scene);
    // The stack may hold the last reference to the old scene, and the call may come from within
    // that scene.
    stack_.back()->keepUntilFrameEnd();
    stack_.back() = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.back()->keepUntilFrameEnd();
    stack_.pop_back();
    // Popping the last scene ends the program, whereas `replaceScene` on an empty stack simply
    // pushes.
    if (stack_.empty()) end();
}

void Director::switchScene() {
    const Ref<Scene> next = stack_.empty() ? nullptr : stack_.back().get();
    if (next == running_) return;
    // Sent while the old scene is still running, so that its touches end there and do not carry
    // over to the next.
    EventDispatcher::getInstance()->dispatchTouch(TouchPhase::Cancelled, {});
    if (running_) {
        running_->keepUntilFrameEnd();
        running_->onExit();
        // A scene that is still on the stack, as one covered by `pushScene`, only exits and can
        // enter again later. Cleanup is for a scene that has left the stack.
        if (std::ranges::count(stack_, running_.get(), &Ref<Scene>::get) == 0) running_->cleanup();
    }
    running_ = next;
    if (running_) running_->onEnter();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (Size(width, height).isEmpty()) return log::warn("A design resolution of {} by {} is ignored", width, height);
    designSize_ = {width, height};
    policy_ = policy;
    // Fixed now: screens are laid out for it, so a window that is resized later gets borders.
    if (policy == ResolutionPolicy::FixedHeight)
        designSize_.width = std::ceil(height * layoutFrameSize_.width / layoutFrameSize_.height);
}

Size Director::getDesignResolutionSize() const {
    return designSize_.isEmpty() ? frameSize_ : designSize_;
}

// Sets the layout size too, which `resizeFrame` leaves alone. A fixed-height design takes its
// width from that size at the moment it is set: a height of 640 for a frame of 1920 by 1080 gives
// 1138.
void Director::setFrameSize(Size pixels) {
    if (pixels.isEmpty()) return;
    frameSize_ = layoutFrameSize_ = pixels;
}

void Director::resizeFrame(Size pixels) {
    if (!pixels.isEmpty()) frameSize_ = pixels;
}

Rect Director::getViewport() const {
    if (policy_ == ResolutionPolicy::ExactFit) return {{}, frameSize_};
    const Size world = getDesignResolutionSize();
    // The smaller scale lets the whole world fit: 960 by 640 in a frame of 1920 by 1080 scales by
    // 1.6875 to 1620 by 1080, with borders of 150 left and right. Sides of at least 1 keep
    // `frameToWorld` from dividing by zero.
    const float scale = std::min(frameSize_.width / world.width, frameSize_.height / world.height);
    const Size size(std::max(1.0f, std::round(world.width * scale)), std::max(1.0f, std::round(world.height * scale)));
    return {Vec2(std::floor((frameSize_.width - size.width) / 2), std::floor((frameSize_.height - size.height) / 2)),
            size};
}

// World y grows upwards and frame y downwards: in that example the world's origin lands on pixel
// (150, 1080).
Vec2 Director::worldToFrame(Vec2 worldPoint) const {
    const Rect view = getViewport();
    const Size world = getDesignResolutionSize();
    return {view.minX() + worldPoint.x * view.size.width / world.width,
            view.maxY() - worldPoint.y * view.size.height / world.height};
}

// Pixels in the borders give points outside the world, such as a negative x on the left.
Vec2 Director::frameToWorld(Vec2 pixel) const {
    const Rect view = getViewport();
    const Size world = getDesignResolutionSize();
    return {(pixel.x - view.minX()) * world.width / view.size.width,
            (view.maxY() - pixel.y) * world.height / view.size.height};
}

void Director::end(int status) {
    // The first call decides the exit status; later ones change nothing.
    if (!std::exchange(ended_, true)) exitStatus_ = status;
}

void Director::tick() {
    Clock::tick();
    MainThread::drain();
    Scheduler::getInstance()->tick(kTickSeconds);
    // After the timers, so that a scene they ask for is already painted in this tick.
    switchScene();
    paint();
    ++frames_;
    RefCounted::endFrame();
}

void Director::paint() {
    renderer_->clear();
    if (running_) running_->visit(*renderer_, {});
    if (displayStats_) paintStats();
}

void Director::paintStats() {
    if (!stats_) {
        stats_ = Label::create();
        stats_->setAnchorPoint(anchor::kBottomLeft);
        stats_->enableOutline(color::kBlack);
    }
    if (frames_ % kTicksPerSecond == 0) {
        const int64_t now = Clock::steadyMillis();
        // At least 1 ms, to avoid a division by zero. If 60 ticks took 1200 ms, the text says 50.0
        // fps. The counts leave out the label itself, which is drawn afterwards.
        const auto millis = static_cast<double>(std::max<int64_t>(now - std::exchange(statsMillis_, now), 1));
        stats_->setString(fmt::format("{:.1f} fps, {} draws, {} vertices", kTicksPerSecond * 1000 / millis,
                                      renderer_->commands().size(), renderer_->vertices().size()));
    }
    stats_->visit(*renderer_, {});
}

void Director::reset() {
    for (const auto& scene : std::exchange(stack_, {})) {
        scene->keepUntilFrameEnd();
        scene->cleanup();
    }
    // With the stack empty, this takes the running scene off without a successor.
    switchScene();
    // Exit and cleanup handlers may have pushed scenes meanwhile.
    stack_.clear();
    stats_.reset();
    renderer_->clear();
    // Nodes go first: their destructors still take their own listeners and timers off.
    RefCounted::endFrame();
    Scheduler::getInstance()->unscheduleAll();
    Scheduler::getInstance()->setTimeScale(1);
    EventDispatcher::getInstance()->reset();
    AnimationCache::getInstance()->removeAllAnimations();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    // A second round, for what emptying the caches and listeners has let go. The frame sizes are
    // not reset below.
    RefCounted::endFrame();

    designSize_ = {};
    policy_ = ResolutionPolicy::ShowAll;
    frames_ = 0;
    exitStatus_ = 0;
    animating_ = true;
    displayStats_ = ended_ = false;
}

}  // namespace engine
