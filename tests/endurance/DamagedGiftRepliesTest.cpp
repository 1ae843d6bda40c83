#include <fmt/format.h>

#include <memory>

#include "Mutator.h"
#include "app/Chess.h"
#include "play/Step.h"
#include "screens/classic/menu/MenuActions.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "ui/shop/NewGiftController.h"
#include "ui/shop/PopGift.h"
#include "ui/shop/PurchaseLimitGiftController.h"

namespace {

const std::string kToTheMenu = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() + R"(
until "awaits choice" if "awaits talk" tap 675 300
choose 1
until "btn_zhuXianJuQing" if "awaits talk" tap 675 300
wait 30)";

/// The gift offers against a service that damages one reply in three: the offers, labels, limits, discounts, logs,
/// purchases and collects may be refused or garbled, and random taps on the panel, the gift box and the packs must
/// neither crash nor hang the game.
class DamagedGiftReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedGiftReplies() : RunningGame(Setup{.variant = "gifts", .seed = GetParam(), .launch = false}) {}

    void monkey(int inputs) {
        try {
            play(fmt::format("monkey {} {}", endurance::mutationCount(inputs), GetParam()));
        } catch (const play::StepFailure& failure) {
            if (chess().isDataValid && chess().isPlayAllowed) throw;
            RecordProperty("halted", failure.what());
        }
    }
};

TEST_P(DamagedGiftReplies, TheOffersGoOnOrSayWhy) {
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
    PopGift::getInstance()->refreshPopGift();
    play("wait 60");
    monkey(600);
    PopGift::getInstance()->initPopGiftBox();
    play("wait 60");
    monkey(600);
    menu::attachAndShow<PurchaseLimitGiftController>();
    play("wait 60");
    monkey(600);
    menu::attachAndShow<NewGiftController>();
    play("wait 60");
    monkey(400);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedGiftReplies, testing::Range(1u, 3u));

}  // namespace
