// Many battles in one process: what one battle takes, the next gives back.
#include <unistd.h>

#include <fstream>

#include "battle/whole/ScriptedBattle.h"

using namespace support::sample;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryIsHeldBack = true;  // the address sanitizer quarantines what is freed
#else
constexpr bool kFreedMemoryIsHeldBack = false;
#endif

constexpr std::string_view kDuel = R"(
    background map=1
    battle rounds=15
    place 0 6 5
    place 1 5 4
    enemies {
        unit raider1 8 5
        unit raider2 9 4
    })";

/// The pages of memory that the process holds, in MiB.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

using RepeatedBattles = ScriptedBattle;

TEST_F(RepeatedBattles, FiftyBattlesHoldNoMoreMemoryThanTen) {
    if (kFreedMemoryIsHeldBack) GTEST_SKIP() << "the sanitizer keeps freed memory";
    constexpr int kBattles = 50, kWarmUp = 10;
    constexpr double kMostGrowthMiB = 8;
    double settled = 0;
    for (int battle = 1; battle <= kBattles && !HasFailure(); ++battle) {
        begin({kAren, kBrisa}, kDuel);
        play(
            "patience 20000\n auto-play\n wait-for battle-state AfterVictory\n wait-for Button_16\n tap Button_16\n"
            "wait-for Button_jx\n tap Button_jx\n wait-for screen RedeScreen");
        if (battle == kWarmUp) settled = residentMiB();
    }
    EXPECT_LT(residentMiB() - settled, kMostGrowthMiB) << "from " << settled << " MiB after " << kWarmUp << " battles";
}

}  // namespace
