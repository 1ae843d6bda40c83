#include <fmt/format.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "DosedGame.h"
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

/// A generals' screen of the bar, the variant that shows it and the taps that open it.
struct Screen {
    const char* name;
    const char* variant;
    const char* opening;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// The generals button opens the details on `modern` and the hub on `newest`, both on the list of the company; the
// training button opens the training screen, where a general's tabs ask for the wash's terms.
constexpr const char* kCompany = "tap btn_wuJiang\nwait-for n15\nwait 10";
const Screen kScreens[] = {
    {"details", "modern", kCompany},
    {"hub", "newest", kCompany},
    {"training", "newest",
     "tap btn_peiYang\nwait-for n21\nwait 20\ntap n21/n4[1]\nwait-for chara_typeBtnList\nwait 10"},
};

/// Those screens against a service that damages one reply in three: random taps on their tabs must neither crash nor
/// hang the game.
class DamagedGeneralReplies : public endurance::DosedGame,
                              public testing::WithParamInterface<std::tuple<Screen, uint32_t>> {
protected:
    DamagedGeneralReplies()
        : DosedGame(
              Setup{.variant = std::get<0>(GetParam()).variant, .seed = std::get<1>(GetParam()), .launch = false}) {}
};

TEST_P(DamagedGeneralReplies, TheScreenGoesOnOrSaysWhy) {
    const auto& [screen, seed] = GetParam();
    start();
    launch();
    play("patience 900");
    play(kToTheMenu);
    damageReplies(seed, 3);
    play(screen.opening);
    dose(fmt::format("monkey {} {}", endurance::mutationCount(1500), seed));
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedGeneralReplies,
                         testing::Combine(testing::ValuesIn(kScreens), testing::Range(1u, 3u)), [](const auto& info) {
                             return fmt::format("{}{}", std::get<0>(info.param).name, std::get<1>(info.param));
                         });

}  // namespace
