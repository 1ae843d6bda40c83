#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DosedGame.h"
#include "Mutator.h"
#include "play/Step.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace endurance {

/// A new game of a variant, seeded by the test's parameter, played through its first talk up to the story's menu; from
/// then on the service damages one reply in two (the downloads aside). Random taps must neither crash nor hang.
class DamagedGame : public DosedGame, public testing::WithParamInterface<uint32_t> {
protected:
    explicit DamagedGame(const char* variant)
        : DosedGame(Setup{.variant = variant, .seed = GetParam(), .launch = false}) {}

    /// `menuShown` is the condition that holds once the menu is there: the classic menu awaits, a newer bar has its
    /// buttons.
    void toTheDamagedMenu(const std::string& menuShown = "awaits menu") {
        start();
        launch();
        play("include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() +
             "\nuntil \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\nuntil \"" + menuShown +
             "\" if \"awaits talk\" tap 675 300\nwait 30");
        damageReplies(GetParam(), 2, notADownload);
    }

    /// False once the game has ended, and with it the dose.
    bool randomTaps(int count, uint32_t seed) { return dose(fmt::format("monkey {} {}", mutationCount(count), seed)); }
    bool randomTaps(int count) { return randomTaps(count, GetParam()); }
};

}  // namespace endurance
