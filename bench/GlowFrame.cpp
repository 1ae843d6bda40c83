#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "Game.h"
#include "Guarded.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/backend/ShownFrame.h"
#include "platform/engine/backend/Window.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/scene/Sprite.h"
#include "ui/common/ScreenTools.h"

namespace {

/// The processor time of the whole process, the renderer's threads too.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The gift's glow of the older camp's bar, a picture of 130 units square whose nine frames pulse at 12.5 a second,
/// beneath the Save list and its shade over the camp, drawn in a window only where it changed: a tick, the finding of
/// what changed and the drawing of that, as a player's window draws it at rest. The figure is the share of a core that
/// the process, the renderer's threads too, takes at the game's pace. The argument is the glow's size in hundredths:
/// at 0 its frames change no pixel, so they cost only what drawing any frame does, and at -1 there is no glow and
/// nothing is drawn, which leaves the ticks of a still screen. A small animation should cost about what its pixels do.
void GlowInAWindow(benchmark::State& state) {
    bench::Game& game = bench::Game::get();
    game.reachTheStoryMenu();
    game.play("tap btn_baoCun\nwait-for list_items\nwait 60");

    engine::Ref<engine::Sprite> glow;
    if (state.range(0) >= 0) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        if (!cache->addSpriteFramesWithFile("btn_xiangoulibao.plist")) return state.SkipWithError("no glow to show");
        constexpr int kFrames = 9;
        engine::Animation animation{.delayPerFrame = 0.08f};
        for (int frame = 1; frame <= kFrames; ++frame)
            animation.addFrame(cache->getSpriteFrameByName(std::to_string(frame) + ".png"));
        glow = engine::create<engine::Sprite>();
        glow->setAnchorPoint({});
        glow->setScale(static_cast<float>(state.range(0)) / 100);
        const engine::Size world = engine::Director::getInstance()->getWinSize();
        glow->setPosition({world.width - 150, world.height / 2});
        // Beneath the list and its shade, as the bar's button is.
        constexpr int kBeneathTheList = 50;
        mainScene()->addChild(glow.get(), kBeneathTheList);
        glow->runAction(engine::act::repeatForever(engine::act::animate(animation)));
    }

    engine::Director& director = *engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    // A window of the display, where there is one, which copies out what changed; else one offscreen.
    const std::unique_ptr<engine::Window> window =
        engine::Window::open({.headless = std::getenv("DISPLAY") == nullptr,
                              .frameWidth = static_cast<int>(frame.width),
                              .frameHeight = static_cast<int>(frame.height)});
    if (!window) return state.SkipWithError("no graphics context");
    const auto layout = [&] {
        return engine::FrameLayout{frame, director.getViewport(), director.getWinSize(),
                                   static_cast<float>(director.getTotalFrames()) * engine::Director::kTickSeconds};
    };
    engine::ShownFrame shown;
    const auto tick = [&] {
        game.step();
        const engine::Renderer& record = director.getLastFrame();
        const bool drawn = shown.wouldChange(record, layout());
        if (drawn) window->present(record, layout(), shown.getDamage(), shown.getDamagePieces());
        shown.remember(record, layout());
        return drawn;
    };
    // The first frame is drawn whole.
    tick();
    double painted = 0, frames = 0, processor = 0;
    for (auto _ : state) {
        const double before = processorSeconds();
        if (tick()) {
            ++frames;
            painted += window->getPixelsPainted();
        }
        processor += processorSeconds() - before;
    }
    if (glow) glow->removeFromParent();
    game.play("tap btn_close\nwait 30");
    const auto ticks = static_cast<double>(state.iterations());
    // Not figures of speed: the frames that the glow drew, and the pixels that each painted.
    state.counters["frames_drawn"] = frames / ticks;
    state.counters["pixels_painted"] = frames > 0 ? painted / frames : 0;
    state.counters["cores_at_pace"] = processor / ticks * engine::Director::kTicksPerSecond;
}
QV_BENCHMARK(GlowInAWindow)->Arg(100)->Arg(0)->Arg(-1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);

}  // namespace
