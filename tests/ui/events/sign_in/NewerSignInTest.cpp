/*
 * Plays the newcomer's sign-in screen in a running game: its days, the gifts of a day, the claim
 * and the refusal of a second one. The fixture logs in and fetches the sign-in status before a
 * test shows the screen. Results are read from three sides: the texts on screen, the requests the
 * service received and the counts in history. The last test checks the counting rule alone, on a
 * History of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "platform/widgets/Widgets.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/sign_in/NewerSignInController.h"
#include "ui/events/sign_in/NewerSignInViewImpl.h"

namespace {

constexpr const char* kToken = "older-newcomer";
constexpr int kHealingHerbs = 21;  // the mall's goods of the sample's first day

// Keys and counts are parallel arrays, so a key's position is also that of its count. Goods
// without a slot count as 0.
int receivedOf(int goldId) {
    const auto& keys = history->goods_receive_keys;
    const auto slot = std::ranges::find(keys, goldId);
    return slot == keys.end() ? 0 : history->goods_receive_counts[slot - keys.begin()];
}

class NewerSignInTest : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken);
        // Needs the login before it, and the wait after it lets the reply arrive before a test
        // opens the screen.
        qvData->getNewerSignInStatus();
        play("wait 10");
    }
};

}  // namespace

TEST_F(NewerSignInTest, TheDaysStandOnAPageAndAClaimCountsItsGoodsInTheGamesOwnTable) {
    // Marks the slots as free with -1, so the count of 1 checked below can come from this claim
    // alone.
    history->goods_receive_keys.fill(-1);
    history->goods_receive_counts.fill(0);
    NewerSignInController* screen = NewerSignInController::getInstance();
    screen->addParent(mainScene());
    screen->show(true);
    play("wait 90");
    shot("newer-sign-in");
    play("tap PageView_1/Panel[0]\nwait 20");
    shot("newer-sign-in-gifts");
    play("expect node ListView text \"Lantern Token\"\nexpect node ListView text \"Healing Herb\"");
    // The gifts popup is closed first, so that the next tap reaches the screen's own Claim button.
    play("tap Button_close\nwait 10\ntap Button_1\nwait 30");
    play("expect text \"Five Lantern Tokens and Healing Herbs are yours.\"");
    EXPECT_EQ(receivedOf(kHealingHerbs), 1);
    screen->show(false);
    play("wait 20");
    EXPECT_FALSE(qvData->newerSignInAvailable);
}

// Claim is heard while the screen drops in, a third of a second after it opens, not only after the count-down's first
// tick a second later; once today is claimed, neither the screen's Claim nor the day's sends again: each says so.
TEST_F(NewerSignInTest, ClaimIsHeardAsTheScreenShowsAndOnceADay) {
    NewerSignInController* screen = NewerSignInController::getInstance();
    screen->addParent(mainScene());
    screen->show(true);
    EXPECT_TRUE(qvData->newerSignInAvailable);
    play("wait 20\ntap Button_1\nwait 30");
    EXPECT_EQ(service().received("/sign/newBieGetAward").size(), 1u);
    // Both refusals show the same words, so the long wait between them gives the first message
    // time to go before the second is expected.
    play("wait 150\ntap Button_1\nwait 10\nexpect text \"You have signed in today.\"\nwait 150");
    play("tap PageView_1/Panel[0]\nwait 20\ntap Button\nwait 10\nexpect text \"You have signed in today.\"");
    // Still one request after three taps: the later two were answered without asking the service.
    EXPECT_EQ(service().received("/sign/newBieGetAward").size(), 1u);
    screen->show(false);
    play("wait 20");
}

TEST(NewerSignInRules, AFullTableOfReceivedGoodsCountsNothingElsewhere) {
    History state;
    History* before = history;
    // The code under test writes through the global pointer, so it is aimed at a local state. It
    // has to be put back before the body ends, or it would point at a destroyed object.
    history = &state;
    state.goods_receive_keys.fill(7);
    state.goods_receive_counts.fill(3);
    // Key 9 has no slot and 7 fills them all, so the call must change nothing.
    NewerSignInViewImpl::SaveGoodsReceiveNum(9);
    EXPECT_TRUE(std::ranges::all_of(state.goods_receive_counts, [](int count) { return count == 3; }));
    state.goods_receive_keys[5] = 9;
    // With a slot present, -4 is first raised to 0 and then counted up, which gives 1 and not -3.
    state.goods_receive_counts[5] = -4;
    NewerSignInViewImpl::SaveGoodsReceiveNum(9);
    EXPECT_EQ(state.goods_receive_counts[5], 1) << "a negative count starts again from 0";
    history = before;
}
