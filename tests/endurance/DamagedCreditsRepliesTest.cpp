#include <gtest/gtest.h>

#include "DamagedGame.h"
#include "state/History.h"

namespace {

/// The activity screen's credits exchange and achievement pages against a service that damages one reply in two:
/// random taps on them must neither crash nor hang, and the gold never goes below nothing.
class DamagedCreditsReplies : public endurance::DamagedGame {
protected:
    DamagedCreditsReplies() : DamagedGame("classic") {}
};

TEST_P(DamagedCreditsReplies, TheCreditsAndAchievementPagesGoOn) {
    toTheDamagedMenu();
    // The Lantern Fair's tab, then the achievements', the last of the bar, each with its page shown.
    dose(
        "patience 900\ntap Button_py_0\nwait 60\ndrag 277 520 277 120\nwait 20\ntap text \"Lantern Fair\"\nwait "
        "30\nexpect FileNode_jifen");
    randomTaps(200);
    dose(
        "if \"Button_py_0\" tap Button_py_0\nwait 60\ndrag 277 520 277 120\nwait 20\nif \"tab_button[6]\" tap "
        "tab_button[6]\nwait 30\n"
        "if \"Button_qqph\" tap Button_qqph\nwait 20");
    randomTaps(200);
    EXPECT_GE(history->GetGold(), 0);
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedCreditsReplies, testing::Range(1u, 3u));

}  // namespace
