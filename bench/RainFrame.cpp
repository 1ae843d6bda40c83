#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "Game.h"
#include "Guarded.h"
#include "data/ModConst.h"
#include "platform/engine/Director.h"
#include "platform/engine/backend/ShownFrame.h"
#include "platform/engine/backend/Window.h"
#include "scenes/RichLabelController.h"
#include "state/GameModes.h"
#include "state/History.h"

namespace {

/// The processor's time that the whole process took so far, its renderer's threads too.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// A battle under a weather, drawn in a window of the software renderer, each frame only where it changed, as a
/// player's window draws it: a tick, the finding of what changed and the drawing of that, then a read of the window's
/// picture, which waits for the drawing to end. Real time, as the renderer draws on threads of its own; the share of a
/// core that the process would take at the game's pace counts those threads too. `settleTicks` lets the sky fill.
void weatherInAWindow(benchmark::State& state, int16_t weather, int settleTicks) {
    bench::Game& game = bench::Game::get();
    game.openBattle();
    // A talk that the story began in a run before would hold the battle, and its weather with it.
    RichLabelController::getInstance()->hide();
    modConst->SHOW_WEATHER_EFFECT = 1;
    history->air = weather;
    game.step(settleTicks);

    engine::Director& director = *engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    const std::unique_ptr<engine::Window> window = engine::Window::open(
        {.frameWidth = static_cast<int>(frame.width), .frameHeight = static_cast<int>(frame.height)});
    if (!window) return state.SkipWithError("no graphics context");
    const auto layout = [&] {
        return engine::FrameLayout{frame, director.getViewport(), director.getWinSize(),
                                   static_cast<float>(director.getTotalFrames()) * engine::Director::kTickSeconds};
    };
    engine::ShownFrame shown;
    double painted = 0, drawn = 0;
    const double processorBefore = processorSeconds();
    for (auto _ : state) {
        game.step();
        const engine::Renderer& record = director.getLastFrame();
        if (shown.wouldChange(record, layout())) {
            window->present(record, layout(), shown.getDamage(), shown.getDamagePieces());
            painted += window->getPixelsPainted();
            ++drawn;
        }
        shown.remember(record, layout());
        benchmark::DoNotOptimize(window->captureShown(layout()));
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cores_at_pace"] =
        (processorSeconds() - processorBefore) / frames * engine::Director::kTicksPerSecond;
    // Screens' worth of pixels that a frame painted, once for each layer over them: not a figure of speed.
    state.counters["screens_painted"] = painted / frames / (frame.width * frame.height);
    // Of the frames that the window drew, and how many of the ticks drew one.
    state.counters["screens_a_drawn_frame"] = drawn > 0 ? painted / drawn / (frame.width * frame.height) : 0;
    state.counters["frames_drawn"] = drawn / frames;
}

/// The rain or the heavy rain, whose drops fill the sky in two seconds.
void RainInAWindow(benchmark::State& state) {
    constexpr int kDropsFallen = 120;
    weatherInAWindow(state, static_cast<int16_t>(state.range(0)), kDropsFallen);
}
QV_BENCHMARK(RainInAWindow)
    ->ArgName("weather")
    ->Arg(Weather::Rain)
    ->Arg(Weather::HeavyRain)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(300);

/// An overcast sky at rest, whose soft clouds live fourteen seconds: it is full after them.
void OvercastInAWindow(benchmark::State& state) {
    constexpr int kCloudsFormed = 15 * engine::Director::kTicksPerSecond;
    weatherInAWindow(state, Weather::Cloudy, kCloudsFormed);
}
BENCHMARK(OvercastInAWindow)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

}  // namespace
