#include <fmt/format.h>

#include <memory>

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

/// The recharge shop against a service that damages one reply in three: its lists, gifts, limits, payments and
/// collects may be refused or garbled, and random taps on it must neither crash nor hang the game.
class DamagedRechargeReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedRechargeReplies() : RunningGame(Setup{.variant = "modern", .seed = GetParam(), .launch = false}) {}
};

TEST_P(DamagedRechargeReplies, TheShopGoesOnOrSaysWhy) {
    start();
    launch();
    play("patience 900");
    play(kToTheMenu);
    auto mutate = std::make_shared<endurance::Mutator>(GetParam());
    service().setReplyFilter([mutate](const std::string&, std::string& body) {
        if (mutate->below(3) != 0) return;
        const auto json = nlohmann::json::parse(body, nullptr, false);
        body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
    });
    play("tap btn_chongZhi\nwait 30");
    try {
        play(fmt::format("monkey {} {}", endurance::mutationCount(1500), GetParam()));
    } catch (const play::StepFailure& failure) {
        if (chess().isDataValid && chess().isPlayAllowed) throw;
        RecordProperty("halted", failure.what());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedRechargeReplies, testing::Range(1u, 3u));

}  // namespace
