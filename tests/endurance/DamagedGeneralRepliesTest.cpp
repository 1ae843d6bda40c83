#include <fmt/format.h>

#include <memory>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "Mutator.h"
#include "app/Chess.h"
#include "play/Step.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

const std::string kToTheMenu = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() + R"(
until "awaits choice" if "awaits talk" tap 675 300
choose 1
until "btn_zhuXianJuQing" if "awaits talk" tap 675 300
wait 30)";

/// The generals' screens that the bar's generals button opens, the details on `modern` and the hub on `newest`,
/// against a service that damages one reply in three: random taps on their tabs must neither crash nor hang the game.
class DamagedGeneralReplies : public support::RunningGame,
                              public testing::WithParamInterface<std::tuple<const char*, uint32_t>> {
protected:
    DamagedGeneralReplies()
        : RunningGame(Setup{.variant = std::get<0>(GetParam()), .seed = std::get<1>(GetParam()), .launch = false}) {}
};

TEST_P(DamagedGeneralReplies, TheScreenGoesOnOrSaysWhy) {
    const uint32_t seed = std::get<1>(GetParam());
    start();
    launch();
    play("patience 900");
    play(kToTheMenu);
    auto mutate = std::make_shared<endurance::Mutator>(seed);
    service().setReplyFilter([mutate](const std::string&, std::string& body) {
        if (mutate->below(3) != 0) return;
        const auto json = nlohmann::json::parse(body, nullptr, false);
        body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
    });
    // Both screens open on the list of the company.
    play("tap btn_wuJiang\nwait-for n15\nwait 10");
    try {
        play(fmt::format("monkey {} {}", endurance::mutationCount(1500), seed));
    } catch (const play::StepFailure& failure) {
        if (chess().isDataValid && chess().isPlayAllowed) throw;
        RecordProperty("halted", failure.what());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedGeneralReplies,
                         testing::Combine(testing::Values("modern", "newest"), testing::Range(1u, 3u)),
                         [](const auto& info) {
                             return fmt::format("{}{}", std::get<0>(info.param), std::get<1>(info.param));
                         });

}  // namespace
