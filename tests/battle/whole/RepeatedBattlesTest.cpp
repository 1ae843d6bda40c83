// Many battles in one process: what one battle takes, the next gives back.
#include <malloc.h>

#include "battle/whole/ScriptedBattle.h"
#include "service/Service.h"
#include "support/RowsForTests.h"
#include "support/Sanitizers.h"

using namespace support::sample;

namespace {

using support::kFreedMemoryIsHeldBack;

constexpr std::string_view kDuel = R"(
    background map=1
    battle rounds=15
    place 0 6 5
    place 1 5 4
    enemies {
        unit raider1 8 5
        unit raider2 9 4
    })";

/// The memory that the game holds from the heap, in MiB. The pages that the process holds would also count the
/// allocator's own spare room, which grows with the threads that happen to allocate at once on a busy machine.
double heldMiB() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

using RepeatedBattles = ScriptedBattle;

TEST_F(RepeatedBattles, FiftyBattlesHoldNoMoreMemoryThanTen) {
    if (kFreedMemoryIsHeldBack) GTEST_SKIP() << "the sanitizer keeps freed memory";
    constexpr int kBattles = 50, kWarmUp = 10;
    constexpr double kMostGrowthMiB = 4;
    double settled = 0;
    for (int battle = 1; battle <= kBattles && !HasFailure(); ++battle) {
        // The service pays a stage's first win without a start: each battle is that, so that each shows the rewards.
        service().withStore([](service::Store& store) {
            for (service::Json& account : service::RowsForTests(store).accounts())
                for (const char* record : {"stageWins", "playthroughWins", "gameWins"}) account.erase(record);
        });
        begin({kAren, kBrisa}, kDuel);
        play(
            "patience 20000\n auto-play\n wait-for battle-state AfterVictory\n wait-for Button_16\n tap Button_16\n"
            "wait-for Button_jx\n tap Button_jx\n wait-for screen RedeScreen");
        if (battle == kWarmUp) settled = heldMiB();
    }
    EXPECT_LT(heldMiB() - settled, kMostGrowthMiB) << "from " << settled << " MiB after " << kWarmUp << " battles";
}

}  // namespace
