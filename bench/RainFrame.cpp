#include <benchmark/benchmark.h>

#include <memory>

#include "Game.h"
#include "data/ModConst.h"
#include "platform/engine/Director.h"
#include "platform/engine/backend/ShownFrame.h"
#include "platform/engine/backend/Window.h"
#include "state/GameModes.h"
#include "state/History.h"

namespace {

/// A battle in the rain, drawn in a window of the software renderer, each frame only where it changed, as a player's
/// window draws it: a tick, the finding of what changed and the drawing of that, then a read of the window's picture,
/// which waits for the drawing to end. Real time, as the renderer draws on threads of its own.
void RainInAWindow(benchmark::State& state) {
    bench::Game& game = bench::Game::get();
    game.openBattle();
    modConst->SHOW_WEATHER_EFFECT = 1;
    history->air = Weather::Rain;
    // The weather is built, and its drops fill the sky.
    game.step(120);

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
    double painted = 0;
    for (auto _ : state) {
        game.step();
        const engine::Renderer& record = director.getLastFrame();
        if (shown.wouldChange(record, layout())) {
            window->present(record, layout(), shown.getDamage(), shown.getDamagePieces());
            painted += window->getPixelsPainted();
        }
        shown.remember(record, layout());
        benchmark::DoNotOptimize(window->captureShown(layout()));
    }
    // Screens' worth of pixels that a frame painted, once for each layer over them: not a figure of speed.
    state.counters["screens_painted"] =
        painted / static_cast<double>(state.iterations()) / (frame.width * frame.height);
}
BENCHMARK(RainInAWindow)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

}  // namespace
