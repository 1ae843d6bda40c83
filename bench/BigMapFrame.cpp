/*
 * Times one step of the shared game per iteration with the big map open. When the view's path is
 * empty, a click on the next city starts another walk before the step.
 */
#include <benchmark/benchmark.h>

#include "Game.h"
#include "Guarded.h"
#include "platform/engine/tiled/TiledMap.h"
#include "state/History.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/big_map/BigMapControllerImplement.h"
#include "ui/events/big_map/BigMapViewImplement.h"

namespace {

/// A tick of the big map while the general walks between two cities, the clouds and the water drifting.
void BigMapFrame(benchmark::State& state) {
    bench::Game& game = bench::Game::get();
    game.startNewGame();
    history->ptrGkState = {{1, GkState::kCleared}, {2, GkState::kReached}};
    auto& controller = static_cast<BigMapControllerImplement&>(*BigMapController::getInstance());
    controller.addParent(mainScene());
    controller.show(true);
    BigMapViewImplement& view = *controller.getView();
    const engine::TiledObjectGroup* cities = view.getTiledMap()->getObjectGroup("cityLayer");
    size_t next = 0;
    int walks = 0;
    for (auto _ : state) {
        if (view.getPath().empty()) {
            // The index wraps, so with two cities the clicks go 0, 1, 0, 1.
            const engine::TiledObject& city = cities->objects[next++ % cities->objects.size()];
            // Starting a walk is kept out of the frame's time.
            state.PauseTiming();
            view.onCityClick({city.x, city.y}, city.name);
            ++walks;
            state.ResumeTiming();
        }
        game.step();
    }
    state.counters["walks"] = walks;
    // Other benchmarks in the process use the same game, so the map is not left showing.
    controller.show(false);
    game.step();
}
QV_BENCHMARK(BigMapFrame)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
