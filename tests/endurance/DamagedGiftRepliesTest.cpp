#include <fmt/format.h>

#include <functional>
#include <memory>

#include "DosedGame.h"
#include "Mutator.h"
#include "app/Chess.h"
#include "data/ChessData.h"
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
class DamagedGiftReplies : public endurance::DosedGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedGiftReplies() : DosedGame(Setup{.variant = "gifts", .seed = GetParam(), .launch = false}) {}

    bool monkey(int inputs) { return dose(fmt::format("monkey {} {}", endurance::mutationCount(inputs), GetParam())); }
};

TEST_P(DamagedGiftReplies, TheOffersGoOnOrSayWhy) {
    start();
    launch();
    play("patience 900");
    play(kToTheMenu);
    damageReplies(GetParam(), 3);
    // Each offer is opened only while the game goes on: a damaged reply may end it, and the dose with it.
    const auto stretch = [this](const std::function<void()>& open, int inputs) {
        if (gameEnded()) return false;
        open();
        return dose("wait 60") && monkey(inputs);
    };
    stretch([] { PopGift::getInstance()->refreshPopGift(); }, 600) &&
        stretch([] { PopGift::getInstance()->initPopGiftBox(); }, 600) &&
        stretch([] { menu::attachAndShow<PurchaseLimitGiftController>(); }, 600) &&
        stretch([] { menu::attachAndShow<NewGiftController>(); }, 400);
    // Whatever the damage, what the player paid and got is what the service booked.
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedGiftReplies, testing::Range(1u, 3u));

}  // namespace
