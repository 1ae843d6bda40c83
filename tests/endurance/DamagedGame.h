#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Mutator.h"
#include "play/Step.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace endurance {

/// A new game of a variant, seeded by the test's parameter, played through its first talk up to the story's menu; from
/// then on the service damages one reply in two (the downloads aside). Random taps must neither crash nor hang.
class DamagedGame : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    explicit DamagedGame(const char* variant)
        : RunningGame(Setup{.variant = variant, .seed = GetParam(), .launch = false}) {}

    /// `menuShown` is the condition that holds once the menu is there: the classic menu awaits, a newer bar has its
    /// buttons.
    void toTheDamagedMenu(const std::string& menuShown = "awaits menu") {
        start();
        auto mutate = std::make_shared<Mutator>(GetParam());
        launch();
        play("include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() +
             "\nuntil \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\nuntil \"" + menuShown +
             "\" if \"awaits talk\" tap 675 300\nwait 30");
        service().setReplyFilter([mutate](const std::string& path, std::string& body) {
            if (path.find("Download") != std::string::npos || mutate->below(2) != 0) return;
            const auto json = nlohmann::json::parse(body, nullptr, false);
            body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
        });
    }

    /// A step that fails is the test's failure, unless the game has stopped itself over the data it was given.
    void randomTaps(int count, uint32_t seed) {
        try {
            play(fmt::format("monkey {} {}", mutationCount(count), seed));
        } catch (const play::StepFailure& failure) {
            if (chess().isDataValid && chess().isPlayAllowed) throw;
            RecordProperty("halted", failure.what());
        }
    }
    void randomTaps(int count) { randomTaps(count, GetParam()); }
};

}  // namespace endurance
