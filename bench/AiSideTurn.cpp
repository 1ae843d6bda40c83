#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "Guarded.h"
#include "platform/engine/system/Random.h"
#include "support/BattleWorld.h"

namespace {

using namespace support::sample;

constexpr int kArmySize = 25, kMapSide = 30, kRankWidth = 13;

/// Two armies in two loose ranks each, their front ranks touching. Everybody has five skills and something to heal.
class Melee : public support::BattleWorld {
public:
    Melee() {
        const Table<ActorAttr> sampleGenerals = qvData->dicHero;
        for (int row = sampleGenerals.size(); row < 2 * kArmySize; ++row)
            qvData->dicHero.push_back(sampleGenerals[row % sampleGenerals.size()]);
        modConst->MAX_OWN_ARMY_NUM = kArmySize;
        history->init();
        field(kMapSide, kMapSide);

        constexpr int kWildfire = 1, kRally = 8;
        for (int i = 0; i < 2 * kArmySize; ++i) {
            const bool enemy = i >= kArmySize;
            const int slot = i % kArmySize, depth = 2 * (slot / kRankWidth);
            HistoryActor& general = place(i, enemy ? Side::Enemy : Side::Own, 2 + 2 * (slot % kRankWidth),
                                          enemy ? kMapSide / 2 + depth : kMapSide / 2 - 1 - depth);
            teach(general, {kEmber, kWildfire, kGale, kMend, kRally});
            general.SetCurHp(general.getTotalHP() * (6 + i % 5) / 10);
        }
    }

    using BattleWorld::decide;

private:
    void TestBody() override {}
};

/// All decisions of the enemy's turn.
void AiSideTurn(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Melee melee;
    // Each general's best time, so that a hiccup of the machine is not taken for a slow decision.
    std::vector<Clock::duration> times(kArmySize, Clock::duration::max());
    for (auto _ : state) {
        engine::Random::seed(1);
        for (int i = 0; i < kArmySize; ++i) {
            const auto start = Clock::now();
            const bool acts = !melee.decide(*history->battle_enemy[i]).gains.empty();
            times[i] = std::min(times[i], Clock::now() - start);
            if (!acts) return state.SkipWithError("a general in contact found nothing to do");
        }
    }
    state.counters["slowest_ms"] = std::chrono::duration<double, std::milli>(std::ranges::max(times)).count();
}

}  // namespace

QV_BENCHMARK(AiSideTurn)->Unit(benchmark::kMillisecond);
