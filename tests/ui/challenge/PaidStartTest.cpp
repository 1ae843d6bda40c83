#include <gtest/gtest.h>

#include <string>

#include "data/ChessData.h"
#include "pay/Purse.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// The Ember Gauntlet started again from its stage's screen with the company of its first start, marched though
/// weaker than the stage asks, up to the battle's first orders.
constexpr const char* kStartAgain = R"(tap n28/n47 text Brisa
    tap n28/n47 text Corwen
    tap n28/n49
    wait 30
    if "text \"weaker than this battle\"" tap btn_queDing
    until "awaits orders" if "awaits talk" tap 675 300
    wait 60)";

class PaidStart : public support::RunningGame {
protected:
    PaidStart() : RunningGame("modern") {}

    int64_t goldAtTheService() {
        int64_t gold = 0;
        service().withStore(
            [&gold](service::Store& store) { gold = service::goldOf(store.accounts()[qvData->playerToken]); });
        return gold;
    }
};

// The day's first start of the Ember Gauntlet is free and its second costs gold at the service: from that start on,
// the purse shows the gold that the service's ledger holds, in the battle and after it, not what the game held
// before the start.
TEST_F(PaidStart, ThePurseShowsTheGoldThatTheStartTook) {
    reachTheStoryMenu();
    play(steps("challenge.play"));
    const int64_t before = goldAtTheService();
    EXPECT_EQ(history->GetGold(), before) << "a free start takes nothing";
    play(steps("ember-gauntlet.play") + "\n" + kStartAgain);
    const int64_t after = goldAtTheService();
    ASSERT_LT(after, before) << "the second start is paid";
    EXPECT_EQ(history->GetGold(), after) << "in the battle";
    EXPECT_EQ(purse::goldText(), std::to_string(after));

    play(steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
         "\nuntil \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30");
    EXPECT_EQ(history->GetGold(), goldAtTheService()) << "after the battle";
    play("tap btn_beiBao\nwait-for view_beiBaoUI\nwait 20");
    shot("bag");
}

// The same paid start, whose answer is lost after the service took the gold: the battle does not begin, and the purse
// shows the gold that the service's ledger holds.
TEST_F(PaidStart, APaidStartWhoseAnswerWasLostShowsTheLedgersGold) {
    reachTheStoryMenu();
    play(steps("challenge.play"));
    const int64_t before = goldAtTheService();
    support::answerWith(service(), "/userStartGKInfo2024", support::Answer::Lost);
    play(steps("ember-gauntlet.play") + R"(
        tap n28/n47 text Brisa
        tap n28/n47 text Corwen
        tap n28/n49
        wait 30
        if "text \"weaker than this battle\"" tap btn_queDing
        wait 120)");
    support::answerNormally(service(), "/userStartGKInfo2024");
    const int64_t after = goldAtTheService();
    ASSERT_LT(after, before) << "the service took the gold";
    play("expect not awaits orders");
    EXPECT_EQ(history->GetGold(), after);
}

}  // namespace
