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

const std::string kToTheMenu = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() +
                               "\nuntil \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
                               "until \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30";

/// The sign-ins and the treasure hunt against a service that damages one reply in two: random taps on their pages
/// must neither crash nor hang, and the gold never goes below nothing.
class DamagedEventReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedEventReplies() : RunningGame(Setup{.variant = "modern", .seed = GetParam(), .launch = false}) {}

    void randomTaps(int count) {
        try {
            play(fmt::format("monkey {} {}", endurance::mutationCount(count), GetParam()));
        } catch (const play::StepFailure& failure) {
            if (chess().isDataValid && chess().isPlayAllowed) throw;
            RecordProperty("halted", failure.what());
        }
    }
};

TEST_P(DamagedEventReplies, TheSignInsAndTheHuntGoOn) {
    start();
    auto mutate = std::make_shared<endurance::Mutator>(GetParam());
    launch();
    play(kToTheMenu);
    service().setReplyFilter([mutate](const std::string& path, std::string& body) {
        if (path.find("Download") != std::string::npos || mutate->below(2) != 0) return;
        const auto json = nlohmann::json::parse(body, nullptr, false);
        body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
    });
    play("patience 900\nif \"btn_xunLongTanBao\" tap btn_xunLongTanBao\nwait 60");
    randomTaps(300);
    play("if \"btn_xinShouQianDao\" tap btn_xinShouQianDao\nwait 30");
    randomTaps(200);
    play("if \"btn_qianDao\" tap btn_qianDao\nwait 30");
    randomTaps(200);
    EXPECT_GE(history->GetGold(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedEventReplies, testing::Range(1u, 4u));

/// The sign-in events of the story's bar, opened by hand and by themselves, against the same damaged service.
class DamagedSignInEventReplies : public DamagedEventReplies {
protected:
    DamagedSignInEventReplies() { setup.variant = "classic"; }
};

TEST_P(DamagedSignInEventReplies, TheEventsGoOn) {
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
    for (int round = 0; round < 2; ++round) {
        play("patience 900\nif \"Button_qd_0\" tap Button_qd_0\nwait 60");
        randomTaps(200);
    }
    EXPECT_GE(history->GetGold(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedSignInEventReplies, testing::Range(1u, 3u));

}  // namespace
