#include <gtest/gtest.h>

#include "app/ChessApplication.h"
#include "service/Service.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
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

}  // namespace
