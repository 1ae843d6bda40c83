#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "battle/view/MapView.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "support/BattleStage.h"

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
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

/// A view full of units with their HP bars, facing all ways. A quarter of them have acted.
class Crowd : public support::BattleStage {
public:
    Crowd() {
        SetUp();
        const Table<ActorAttr> sampleGenerals = qvData->dicHero;
        for (int row = sampleGenerals.size(); row < kUnits; ++row)
            qvData->dicHero.push_back(sampleGenerals[row % sampleGenerals.size()]);
        modConst->MAX_OWN_ARMY_NUM = modConst->MAX_ENEMY_ARMY_NUM = kUnits;
        history->init();
        openBattle();
        history->setSetting(Setting::HpBars, 1);

        const int columns = std::min(mapview::screen().width / kCellSize, history->map_width);
        for (int i = 0; i < kUnits; ++i) {
            HistoryActor& general = *place(i, i % 2 ? Side::Enemy : Side::Own, i % columns, i / columns).actor;
            general.direction = static_cast<int16_t>(i % 4);
            general.turn.actionFinished = i % 4 == 2;
        }
        step(2);
    }

    void frame() {
        chess().OnTimer();
        paint();
    }

private:
    void TestBody() override {}
};

/// One tick and one paint, without GL.
void BattleFrame(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) crowd.frame();
}
// The game starts once in a process, so the count is fixed rather than found by repeated runs.
BENCHMARK(BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
