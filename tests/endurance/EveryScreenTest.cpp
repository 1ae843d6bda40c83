#include <fmt/format.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <tuple>

#include "DosedGame.h"
#include "Mutator.h"
#include "Screens.h"
#include "app/Chess.h"
#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "play/Step.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

using endurance::kScreens;
using endurance::Screen;

/// Random inputs from each screen: no crash, no sanitizer report, no state that neither a tap nor Back can leave;
/// afterwards the game's copy of the ledger and the service's agree. `QVGAME_MUTATIONS` is the dose of each run.
class EveryScreen : public endurance::DosedGame, public testing::WithParamInterface<std::tuple<int, uint32_t>> {
protected:
    EveryScreen() : DosedGame(Setup{.variant = screen().variant, .seed = seed(), .launch = false}) {}
    static const Screen& screen() { return kScreens[std::get<0>(GetParam())]; }
    static uint32_t seed() { return std::get<1>(GetParam()); }

    void toTheScreen() {
        start();
        launch();
        play("patience 900");
        play(endurance::toTheMenu(screen()));
    }

    void randomInputs(int shortDose, bool damaged) {
        try {
            play(endurance::openingSteps(screen()));
        } catch (const play::StepFailure& failure) {
            // The way to the screen may stop where a damaged reply was refused; the inputs start where it stopped.
            if (!damaged) throw;
            RecordProperty("stopped", failure.what());
        }
        dose(fmt::format("monkey {} {}", endurance::mutationCount(shortDose), seed()));
    }
};

TEST_P(EveryScreen, RandomInputsLeadSomewhere) {
    toTheScreen();
    randomInputs(300, false);
    expectLedgersAgree();
}

TEST_P(EveryScreen, DamagedRepliesAreUsedOrRefused) {
    toTheScreen();
    damageReplies(seed(), 2, notADownload);
    randomInputs(300, true);
    expectLedgersAgree();
}

std::string nameOf(const testing::TestParamInfo<std::tuple<int, uint32_t>>& info) {
    return fmt::format("{}_{}", kScreens[std::get<0>(info.param)].name, std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryScreen,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kScreens))),
                                          testing::Range(1u, 1u + endurance::seedCount())),
                         nameOf);

}  // namespace
