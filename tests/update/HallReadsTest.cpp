#include <gtest/gtest.h>

#include <string>

#include "app/ChessApplication.h"
#include "platform/engine/system/UserDefault.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "update/GameHallLayer.h"

namespace {

class HallReads : public support::RunningGame {
protected:
    HallReads() : RunningGame("hall") {}

    void TearDown() override {
        support::answerNormally(service(), "/getprofile");
        RunningGame::TearDown();
    }
};

// The profile and the leaderboards' name that the hall asks for as a login ends are no action of the player's: they
// hold none of his taps, so his first tap on the hall opens the notice while they are out.
TEST_F(HallReads, AsALoginEndsHoldNoneOfThePlayersTaps) {
    play("wait 10\ntap Button_dl\nwait 5\nexpect not FileNode_xieyi");
    support::answerWith(service(), "/getprofile", support::Answer::Late);
    ChessApplication::getInstance()->getGameHallLayer()->afterLogin();
    play("tap Button_1\nexpect node Text_2 text \"Welcome to the Lantern Hall\"");
    shot("notice-while-the-reads-are-out");
    play("tap Button_2\nwait 10\nexpect not Text_2");
}

/// A start of the hall, and the first tap that the player makes on it, in the frame that it shows.
struct FirstTap {
    const char* name;
    bool returning;
    const char* tap;
    const char* reached;
};

void PrintTo(const FirstTap& start, std::ostream* out) {
    *out << start.name;
}

class HallFirstTap : public support::RunningGame, public testing::WithParamInterface<FirstTap> {
protected:
    HallFirstTap() : RunningGame(Setup{.variant = "hall", .launch = false}) {}

    /// An account that the service knows, logged in by an earlier run, and its agreement accepted.
    void keepALogin() {
        constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
        service().withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken] = {{"createTime", 1}};
        });
        AchievementsManager::getInstance()->setAccountInfo(
            service::Json{{"token", kToken}, {"result_code", kLoginSucceeded}}.dump());
        engine::UserDefault::setBool(GameHallLayer::kAgreedKey, true);
    }

    static constexpr int kLoginSucceeded = 100;
    static constexpr int kLongestStart = 600;
};

// What goes out of its own accord as the hall shows, the check of the version, and at a first start what the end of
// the login asks beside the hall, holds none of the player's taps: the hall shows once the login and the check of
// its token are done, and his first tap on it, the agreement's accept or the notice, opens what he tapped.
TEST_P(HallFirstTap, ReachesWhatHeTappedWhileTheAsksAreOut) {
    start();
    if (GetParam().returning) keepALogin();
    for (int tick = 0; !GameHallLayer::showing(); ++tick) {
        ASSERT_LT(tick, kLongestStart) << "the hall did not show";
        step();
    }
    play(std::string(GetParam().tap) + "\n" + GetParam().reached);
    EXPECT_EQ(service().received("/checkversioninfo").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, HallFirstTap,
                         testing::Values(FirstTap{"FirstStart", false, "tap Button_dl", "expect not FileNode_xieyi"},
                                         FirstTap{"ReturningStart", true, "tap Button_1",
                                                  "expect node Text_2 text \"Welcome to the Lantern Hall\""}),
                         [](const testing::TestParamInfo<FirstTap>& info) { return std::string(info.param.name); });

}  // namespace
