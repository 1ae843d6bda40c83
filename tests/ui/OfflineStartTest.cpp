#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/ChessData.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

struct OfflineCase {
    Answer answer;
    /// What the player reads of why he plays offline.
    std::string why;
};

void PrintTo(const OfflineCase& c, std::ostream* out) {
    *out << support::nameOf(c.answer);
}

class OfflineStart : public support::RunningGame, public testing::WithParamInterface<OfflineCase> {
protected:
    OfflineStart() : RunningGame(Setup{.variant = "classic", .launch = false}) {}
};

// A first start whose visitor's login the service refuses in its words, or that a peer other than the service answers,
// goes on offline, and the player reads once why: the service's words, or that it cannot be reached. The login made
// again as the service answers other calls, and refused again, says nothing more, and the story starts.
TEST_P(OfflineStart, TellsThePlayerOnceWhyHePlaysOffline) {
    const std::string told = "You play offline for now: " + GetParam().why;
    start();
    support::answerWith(service(), "/vlogin2017", GetParam().answer);
    launch();
    play("wait-for text \"" + told + "\"\nwait 20");
    shot("offline-" + support::nameOf(GetParam().answer));
    play("wait-for not text \"You play offline\"");
    EXPECT_TRUE(qvData->playerToken.empty());
    play("include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() +
         "\nwait 120\nexpect not text \"You play offline\"\nexpect screen RedeScreen");
}

INSTANTIATE_TEST_SUITE_P(Table, OfflineStart,
                         testing::Values(OfflineCase{Answer::Refusal, support::kRefusalWords},
                                         OfflineCase{Answer::ErrorPage, "The game's service cannot be reached."},
                                         OfflineCase{Answer::Portal, "The game's service cannot be reached."}),
                         [](const auto& info) { return support::nameOf(info.param.answer); });

}  // namespace
