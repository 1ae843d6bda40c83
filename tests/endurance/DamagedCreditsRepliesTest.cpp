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

/// The activity screen's credits exchange and achievement pages against a service that damages one reply in two:
/// random taps on them must neither crash nor hang, and the gold never goes below nothing.
class DamagedCreditsReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedCreditsReplies() : RunningGame(Setup{.variant = "classic", .seed = GetParam(), .launch = false}) {}

    void randomTaps(int count) {
        try {
            play(fmt::format("monkey {} {}", endurance::mutationCount(count), GetParam()));
        } catch (const play::StepFailure& failure) {
            if (chess().isDataValid && chess().isPlayAllowed) throw;
            RecordProperty("halted", failure.what());
        }
    }
};

TEST_P(DamagedCreditsReplies, TheCreditsAndAchievementPagesGoOn) {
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
    // The Lantern Fair's tab, then the achievements', the last of the bar, each with its page shown.
    play(
        "patience 900\ntap Button_py_0\nwait 60\ndrag 277 520 277 120\nwait 20\ntap text \"Lantern Fair\"\nwait "
        "30\nexpect FileNode_jifen");
    randomTaps(200);
    play(
        "if \"Button_py_0\" tap Button_py_0\nwait 60\ndrag 277 520 277 120\nwait 20\nif \"tab_button[6]\" tap "
        "tab_button[6]\nwait 30\n"
        "if \"Button_qqph\" tap Button_qqph\nwait 20");
    randomTaps(200);
    EXPECT_GE(history->GetGold(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedCreditsReplies, testing::Range(1u, 3u));

}  // namespace
