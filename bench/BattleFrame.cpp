#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Game.h"
#include "Guarded.h"
#include "battle/view/MapView.h"
#include "data/ChessData.h"
#include "data/ModConst.h"

namespace {

constexpr int kFrameWidth = 900, kFrameHeight = 400, kUnits = 100;

/// The yardstick: one copy of a frame.
void FrameCopy(benchmark::State& state) {
    const std::vector<Pixel> from(kFrameWidth * kFrameHeight, Pixel::opaque(1, 2, 3));
    std::vector<Pixel> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
QV_BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

/// A view full of units with their HP bars, facing all ways. A quarter of them have acted.
class Crowd {
public:
    Crowd() {
        const Table<ActorAttr> sampleGenerals = qvData->dicHero;
        for (int row = sampleGenerals.size(); row < kUnits; ++row)
            qvData->dicHero.push_back(sampleGenerals[row % sampleGenerals.size()]);
        modConst->MAX_OWN_ARMY_NUM = modConst->MAX_ENEMY_ARMY_NUM = kUnits;
        history->init();
        game.openBattle();
        history->setSetting(Setting::HpBars, 1);

        const int columns = std::min(mapview::screen().width / kCellSize, history->map_width);
        for (int i = 0; i < kUnits; ++i) {
            HistoryActor& general = *game.place(i, i % 2 ? Side::Enemy : Side::Own, i % columns, i / columns).actor;
            general.direction = static_cast<int16_t>(i % 4);
            general.turn.actionFinished = i % 4 == 2;
        }
        game.step(2);
    }

    void frame() {
        game.chess().OnTimer();
        game.paint();
    }

    /// Every visible cell.
    static std::vector<DPoint> view() {
        const DPoint first = mapview::clampToMap(mapview::cellAt(0, 0));
        const DPoint last = mapview::clampToMap(mapview::cellAt(mapview::screen().width, mapview::screen().height));
        std::vector<DPoint> cells;
        for (int y = first.y; y <= last.y; ++y)
            for (int x = first.x; x <= last.x; ++x) cells.push_back({x, y});
        return cells;
    }

private:
    bench::Game& game = bench::Game::get();
};

/// The game starts once in a process, so the benchmarks share one battle.
Crowd& crowd() {
    static Crowd battle;
    return battle;
}

/// One tick and one paint, without GL. The game starts and the crowd gathers before the clock runs.
void BattleFrame(benchmark::State& state) {
    Crowd& battle = crowd();
    for (auto _ : state) battle.frame();
}
// For the same reason the count is fixed rather than found by repeated runs.
QV_BENCHMARK(BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

/// The same with the whole view in fog, as a scene can lay it: the enemies are hidden, the own generals are drawn under
/// it and every cell is blended with the fog.
void BattleFrameInFog(benchmark::State& state) {
    Crowd& battle = crowd();
    history->var(Var::FogOfWar) = 1;
    for (const DPoint cell : Crowd::view())
        history->fog_elems.push_back({static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y), 1});
    battle.frame();
    state.counters["fogged_cells"] = static_cast<double>(std::ranges::count_if(Crowd::view(), mapview::fogged));
    for (auto _ : state) battle.frame();
    history->fog_elems.clear();
    history->var(Var::FogOfWar) = 0;
}
QV_BENCHMARK(BattleFrameInFog)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
