#include <fmt/format.h>

#include <iterator>
#include <memory>
#include <tuple>

#include "DosedGame.h"
#include "Mutator.h"
#include "app/Chess.h"
#include "play/Step.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

/// With the condition that holds once the menu shows.
const std::string kToTheMenu = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() + R"(
until "awaits choice" if "awaits talk" tap 675 300
choose 1
until "{}" if "awaits talk" tap 675 300
wait 30)";

/// The recharge shop, the month cards and the newer backpack against a service that damages one reply in three: their
/// lists, gifts, limits, payments, boxes and collects may be refused or garbled, and random taps on them must neither
/// crash nor hang the game.
struct Shop {
    const char* variant;
    const char* menu;  ///< The condition that holds once the menu shows.
    const char* open;  ///< The steps that open the screen.
};
const Shop kShops[] = {
    {"modern", "btn_zhuXianJuQing", "tap btn_chongZhi\nwait 30"},
    // The direct-buy packs and the newer backpack.
    {"newest", "btn_zhuXianJuQing", "tap btn_chongZhi\nwait 30\ntap btn_xianGouLiBao\nwait 30"},
    {"newest", "btn_zhuXianJuQing", "tap btn_beiBao\nwait 30"},
    // The older menu's month cards.
    {"classic", "awaits menu", "tap Button_yk\nwait 30"},
};

class DamagedRechargeReplies : public endurance::DosedGame,
                               public testing::WithParamInterface<std::tuple<uint32_t, int>> {
protected:
    DamagedRechargeReplies()
        : DosedGame(Setup{.variant = shop().variant, .seed = std::get<0>(GetParam()), .launch = false}) {}
    static const Shop& shop() { return kShops[std::get<1>(GetParam())]; }
};

TEST_P(DamagedRechargeReplies, TheShopGoesOnOrSaysWhy) {
    const uint32_t seed = std::get<0>(GetParam());
    start();
    launch();
    play("patience 900");
    play(fmt::format(fmt::runtime(kToTheMenu), shop().menu));
    damageReplies(seed, 3);
    play(shop().open);
    dose(fmt::format("monkey {} {}", endurance::mutationCount(1500), seed));
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedRechargeReplies,
                         testing::Combine(testing::Range(1u, 3u),
                                          testing::Range(0, static_cast<int>(std::size(kShops)))));

}  // namespace
