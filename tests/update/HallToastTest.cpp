#include <gtest/gtest.h>

#include <fmt/format.h>

#include <utility>

#include "app/Localization.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/Director.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "ui/common/GlobalPrompt.h"

namespace {

class HallToast : public support::RunningGame, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    HallToast()
        : RunningGame(
              Setup{.variant = "hall", .width = GetParam().first, .height = GetParam().second, .noService = true}) {}
};

// A toast raised over the hall, as one that says that the network failed, stands in the middle of the screen's width in
// the letters that a toast has in the game, where it was laid out on the game's screen within the hall's, many times
// larger: small in its bottom left corner, over the modules' icons.
TEST_P(HallToast, StandsInTheMiddleAsLargeAsInTheGame) {
    play("wait 60");
    GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
    play("wait 30");
    const auto* toast = dynamic_cast<const engine::Label*>(play::findText(LL("wangluocuowuqingchongshi")));
    ASSERT_NE(toast, nullptr);
    const engine::Director* director = engine::Director::getInstance();
    EXPECT_NEAR(play::pixelOf(*toast).x, director->getFrameSize().width / 2, 2);
    // Frame pixels for each unit of the hall's screen and of the game's.
    const float hallPixels = director->getFrameSize().height / director->getVisibleSize().height;
    const float gamePixels = director->getFrameSize().height / ChessViewTool::getInstance()->getScreenSize().height;
    EXPECT_NEAR(support::screenBoxOf(toast).size.height * hallPixels, toast->getContentSize().height * gamePixels, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HallToast, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
