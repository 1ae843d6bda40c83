#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Mutator.h"
#include "data/ModConst.h"
#include "play/Step.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

const std::string kFirstChapter = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string();

/// The newer mall against a service that damages one reply in two: random taps on its pages, panel and keyboard must
/// neither crash nor hang, and the gold never goes below nothing.
class DamagedMallReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedMallReplies() : RunningGame(Setup{.variant = "newest", .seed = GetParam(), .launch = false}) {}
};

TEST_P(DamagedMallReplies, TheMallGoesOn) {
    start();
    auto mutate = std::make_shared<endurance::Mutator>(GetParam());
    launch();
    play(kFirstChapter);
    service().setReplyFilter([mutate](const std::string& path, std::string& body) {
        if (path.find("Download") != std::string::npos || mutate->below(2) != 0) return;
        const auto json = nlohmann::json::parse(body, nullptr, false);
        body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
    });
    play("patience 900\nmall-view\nwait-for view_shop");
    try {
        play(fmt::format("monkey {} {}", endurance::mutationCount(800), GetParam()));
    } catch (const play::StepFailure& failure) {
        if (chess().isDataValid && chess().isPlayAllowed) throw;
        RecordProperty("halted", failure.what());
    }
    EXPECT_GE(history->GetGold(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedMallReplies, testing::Range(1u, 4u));

}  // namespace
