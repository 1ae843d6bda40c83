#include <fmt/format.h>

#include <memory>

#include "DosedGame.h"
#include "Mutator.h"
#include "app/Chess.h"
#include "play/Step.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

const std::string kFirstChapter = "include " + (support::sourceDir() / "tests/play/steps/first-chapter.play").string();

/// The whole game against a service that damages one reply in three: its members get other types, limits or go
/// missing, and what is no JSON loses and gains bytes. The story may stop where a reply is refused, but the game
/// must neither crash nor hang, and random inputs must still lead somewhere, unless the game has halted play for
/// damaged account data, as it means to.
class DamagedReplies : public endurance::DosedGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedReplies() : DosedGame(Setup{.seed = GetParam(), .launch = false}) {}
};

TEST_P(DamagedReplies, TheGameGoesOnOrSaysWhy) {
    start();
    damageReplies(GetParam(), 3);
    launch();
    play("patience 900");
    try {
        play(kFirstChapter);
    } catch (const play::StepFailure& failure) {
        RecordProperty("stopped", failure.what());
    }
    dose(fmt::format("monkey {} {}", endurance::mutationCount(1500), GetParam()));
    // The damage begins before the login, which it may have refused: a visitor without an account has no ledger.
    if (!qvData->playerToken.empty()) expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedReplies, testing::Range(1u, 5u));

}  // namespace
