#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DosedGame.h"
#include "Mutator.h"
#include "data/ModConst.h"
#include "play/Step.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

const std::string kFirstChapter = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string();

/// A mall against a service that damages one reply in two: random taps on its pages, panes and keyboard must neither
/// crash nor hang, and neither gold nor money ever goes below nothing.
class DamagedMallReplies : public endurance::DosedGame, public testing::WithParamInterface<uint32_t> {
protected:
    explicit DamagedMallReplies(const char* variant = "newest")
        : DosedGame(Setup{.variant = variant, .seed = GetParam(), .launch = false}) {}

    void playAgainstDamage(const std::string& opening) {
        start();
        launch();
        play(kFirstChapter);
        damageReplies(GetParam(), 2, notADownload);
        play("patience 900\n" + opening);
        dose(fmt::format("monkey {} {}", endurance::mutationCount(800), GetParam()));
        EXPECT_GE(history->GetGold(), 0);
        EXPECT_GE(history->GetMoney(), 0);
        expectLedgersAgree();
    }
};

/// The mall of the menu bar, with its four shops.
class DamagedMallScreenReplies : public DamagedMallReplies {
protected:
    DamagedMallScreenReplies() : DamagedMallReplies("modern") {}
};

TEST_P(DamagedMallReplies, TheMallGoesOn) {
    playAgainstDamage("mall-view\nwait-for view_shop");
}

TEST_P(DamagedMallScreenReplies, TheMallGoesOn) {
    playAgainstDamage(
        "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
        "until \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30\n"
        "tap btn_shangCheng\nwait-for view_shangChengUI");
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedMallReplies, testing::Range(1u, 4u));
INSTANTIATE_TEST_SUITE_P(Seeds, DamagedMallScreenReplies, testing::Range(1u, 4u));

}  // namespace
