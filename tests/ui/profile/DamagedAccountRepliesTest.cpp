/*
 * Feeds damaged replies and random taps to the codex and the account screens, then compares the
 * game's ledger with the service's. Each round opens the screens one after another, taps at random
 * and closes what is left, stopping early once the game has ended.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>

#include "data/ChessData.h"
#include "endurance/DosedGame.h"
#include "net/HttpManager.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/account/profile/EMailController.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/account/profile/UserDetailController.h"
#include "ui/account/profile/VipView.h"
#include "ui/codex/HistoricalInfoController.h"
#include "ui/codex/IllustratedScoreView.h"
#include "ui/codex/IllustratedView.h"
#include "ui/common/ScreenTools.h"

namespace {

/// Damaged answers of the services, and random taps, on the codex and on every screen of the account: the inputs
/// lead somewhere, and the ledger then has the service's gold and goods.
class DamagedAccountReplies : public endurance::DosedGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedAccountReplies() : DosedGame("modern") {}

    /// False once the game has ended.
    bool monkey(int inputs, int round) {
        // The seed joins test parameter and round: parameter 2 in round 1 gives 21. Rounds stay
        // below 10, so no two pairs share a seed.
        return dose(fmt::format("monkey {} {}", endurance::mutationCount(inputs), GetParam() * 10 + round));
    }

    template <class Screen>
    bool tryPopup(int round) {
        Screen::getInstance()->addParent(mainScene());
        Screen::getInstance()->show(true);
        const bool on = dose("wait 20") && monkey(150, round);
        // The random taps may have closed the screen already, so the current one is asked for and
        // may be null. It is closed even when the game has ended.
        if (Screen* left = Screen::current()) left->show(false);
        return on && dose("wait 2");
    }
};

TEST_P(DamagedAccountReplies, TheScreensNeitherCrashNorHang) {
    startNewGame();
    logIn("damaged", {{"name", "Ada"}});
    // 30 yuan paid: the second level.
    service().withStore([](service::Store& store) {
        store.order("damaged", "paid-30") = {{"price", 3000}, {"paid", true}};
    });
    history->army.add(0);
    // Damage starts after the login and the paid order, so the account itself is set up from whole
    // replies.
    damageReplies(GetParam(), 2);
    for (int round = 0; round < 2; ++round) {
        IllustratedView::getInstance()->init();
        const bool codex = dose("wait 20") && monkey(250, round);
        IllustratedView::getInstance()->close();
        if (IllustratedScoreView* scores = singleNodeSlot<IllustratedScoreView>()) scores->close();
        // The first screen that reports the end of the game skips the rest.
        const bool on = codex && tryPopup<UserDetailController>(round) && tryPopup<EMailController>(round) &&
                        tryPopup<GiftCodeController>(round) && tryPopup<HistoricalInfoController>(round);
        if (!on) break;
        VipView::getInstance()->init();
        const bool vip = dose("wait 20") && monkey(150, round);
        VipView::getInstance()->close();
        if (!vip || !dose("wait 2")) break;
    }
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedAccountReplies, testing::Range(1u, 4u));

}  // namespace
