#include <gtest/gtest.h>

#include "DamagedGame.h"
#include "state/History.h"

namespace {

/// The sign-ins and the treasure hunt against a service that damages one reply in two: random taps on their pages
/// must neither crash nor hang, and the gold never goes below nothing.
class DamagedEventReplies : public endurance::DamagedGame {
protected:
    DamagedEventReplies() : DamagedGame("modern") {}
};

TEST_P(DamagedEventReplies, TheSignInsAndTheHuntGoOn) {
    toTheDamagedMenu("btn_zhuXianJuQing");
    dose("patience 900\nif \"btn_xunLongTanBao\" tap btn_xunLongTanBao\nwait 60");
    randomTaps(300);
    dose("if \"btn_xinShouQianDao\" tap btn_xinShouQianDao\nwait 30");
    randomTaps(200);
    dose("if \"btn_qianDao\" tap btn_qianDao\nwait 30");
    randomTaps(200);
    EXPECT_GE(history->GetGold(), 0);
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedEventReplies, testing::Range(1u, 4u));

/// The sign-in events of the story's bar, opened by hand and by themselves, against the same damaged service.
class DamagedSignInEventReplies : public endurance::DamagedGame {
protected:
    DamagedSignInEventReplies() : DamagedGame("classic") {}
};

TEST_P(DamagedSignInEventReplies, TheEventsGoOn) {
    toTheDamagedMenu();
    for (int round = 0; round < 2; ++round) {
        dose("patience 900\nif \"Button_qd_0\" tap Button_qd_0\nwait 60");
        randomTaps(200);
    }
    EXPECT_GE(history->GetGold(), 0);
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedSignInEventReplies, testing::Range(1u, 3u));

}  // namespace
