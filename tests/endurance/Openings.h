#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "support/Paths.h"
#include "support/RunningGame.h"

namespace endurance {

/// The sizes of screen that every screen is opened at: the default one and one of 4:3.
inline constexpr engine::Size kSizes[] = {{1350, 600}, {1024, 768}};

/// A screen, the steps that lead from the menu to the place of its button, and those that press the button.
struct Opening {
    std::string name, variant, menu, way, open;
};

/// "{steps}" stands for tests/play/steps.
inline std::string withSteps(const std::string& steps) {
    return fmt::format(fmt::runtime(steps), fmt::arg("steps", (support::sourceDir() / "tests/play/steps").string()));
}

/// A game of the variant of one of the openings, at one of the sizes: the test's parameter names both.
template <const std::vector<Opening>& (*openings)()>
class OpenedAtEachSize : public support::RunningGame, public testing::WithParamInterface<std::tuple<int, int>> {
public:
    static auto parameters() {
        return testing::Combine(testing::Range(0, static_cast<int>(openings().size())),
                                testing::Range(0, static_cast<int>(std::size(kSizes))));
    }
    static std::string nameOf(const testing::TestParamInfo<std::tuple<int, int>>& info) {
        const engine::Size size = kSizes[std::get<1>(info.param)];
        return fmt::format("{}_{}x{}", openings()[std::get<0>(info.param)].name, size.width, size.height);
    }

protected:
    OpenedAtEachSize()
        : RunningGame(Setup{.variant = opening().variant,
                            .width = static_cast<int>(size().width),
                            .height = static_cast<int>(size().height),
                            .launch = false}) {}
    static const Opening& opening() { return openings()[std::get<0>(GetParam())]; }
    static engine::Size size() { return kSizes[std::get<1>(GetParam())]; }
};

}  // namespace endurance
