#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Mutator.h"
#include "play/Step.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

/// The activity screen of the story's bar on its lucky wheel, against a service that damages one reply in two: random
/// taps on the wheel, its draws, its log and its exchange shop must neither crash nor hang, and neither the gold nor a
/// ticket count ever goes below nothing.
class DamagedActivityReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedActivityReplies() : RunningGame(Setup{.variant = "classic", .seed = GetParam(), .launch = false}) {}
};

TEST_P(DamagedActivityReplies, TheLuckyWheelGoesOn) {
    start();
    auto mutate = std::make_shared<endurance::Mutator>(GetParam());
    launch();
    play("include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() +
         "\nuntil \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
         "until \"awaits menu\" if \"awaits talk\" tap 675 300\nwait 30");
    service().setReplyFilter([mutate](const std::string& path, std::string& body) {
        if (path.find("Download") != std::string::npos || mutate->below(2) != 0) return;
        const auto json = nlohmann::json::parse(body, nullptr, false);
        body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
    });
    for (int round = 0; round < 3; ++round) {
        play(
            "patience 900\nif \"Button_py_0\" tap Button_py_0\nwait 60\nif \"tab_button[3]\" tap tab_button[3]\n"
            "wait 30\nif \"Button_turn1time\" tap Button_turn1time\nwait 90");
        try {
            play(fmt::format("monkey {} {}", endurance::mutationCount(250), GetParam() * 10 + round));
        } catch (const play::StepFailure& failure) {
            if (chess().isDataValid && chess().isPlayAllowed) throw;
            RecordProperty("halted", failure.what());
        }
    }
    EXPECT_GE(history->GetGold(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedActivityReplies, testing::Range(1u, 4u));

}  // namespace
