#include <gtest/gtest.h>

#include "DamagedGame.h"
#include "state/History.h"

namespace {

/// The activity screen of the story's bar on its lucky wheel, against a service that damages one reply in two: random
/// taps on the wheel, its draws, its log and its exchange shop must neither crash nor hang, and neither the gold nor a
/// ticket count ever goes below nothing.
class DamagedActivityReplies : public endurance::DamagedGame {
protected:
    DamagedActivityReplies() : DamagedGame("classic") {}
};

TEST_P(DamagedActivityReplies, TheLuckyWheelGoesOn) {
    toTheDamagedMenu();
    for (uint32_t round = 0; round < 3; ++round) {
        const bool on = dose(
            "patience 900\nif \"Button_py_0\" tap Button_py_0\nwait 60\nif \"tab_button[3]\" tap tab_button[3]\n"
            "wait 30\nif \"Button_turn1time\" tap Button_turn1time\nwait 90");
        if (!on || !randomTaps(250, GetParam() * 10 + round)) break;
    }
    EXPECT_GE(history->GetGold(), 0);
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedActivityReplies, testing::Range(1u, 4u));

}  // namespace
