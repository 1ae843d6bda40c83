#include <gtest/gtest.h>

#include <fmt/format.h>

#include <utility>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/Director.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "ui/common/GlobalPrompt.h"

namespace {

/// A size of the screen, and whether the game starts with the service up or with none.
struct HallRoad {
    int width, height;
    bool noService;
};

std::string nameOf(const HallRoad& road) {
    return fmt::format("{}x{}{}", road.width, road.height, road.noService ? "NoService" : "Online");
}

void PrintTo(const HallRoad& road, std::ostream* out) {
    *out << nameOf(road);
}

class HallToast : public support::RunningGame, public testing::WithParamInterface<HallRoad> {
protected:
    explicit HallToast(bool launchNow = true)
        : RunningGame(Setup{.variant = "hall",
                            .width = GetParam().width,
                            .height = GetParam().height,
                            .noService = GetParam().noService,
                            .launch = launchNow}) {}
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

INSTANTIATE_TEST_SUITE_P(Sizes, HallToast, testing::Values(HallRoad{1350, 600, true}, HallRoad{1024, 768, true}),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace

namespace {

class HallNotice : public HallToast {
protected:
    HallNotice() : HallToast(false) {}
};

// The notice of the hall's settings found damaged as the hall starts stands in the middle of the hall at the size that
// it has in the game, where it was laid out before the hall chose its screen: small in its bottom left corner, over the
// modules' icons. So it stands whether the service answers the start or none is there, which tell it at other times.
TEST_P(HallNotice, OfADamagedSettingsFileStandsInTheMiddleAsLargeAsInTheGame) {
    data.write("settings.plist", "<plist><dict><key>cl");
    launch();
    const std::string told = checkedFormat(LL("device_file_damaged"), "settings.plist", LL("device_settings_damaged"));
    play("wait-for text \"" + told + "\"\nwait 10");
    shot("hall-damaged-settings");
    const engine::Node* text = play::findText(told);
    ASSERT_NE(text, nullptr);
    const engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 middle = play::pixelOf(*text);
    EXPECT_NEAR(middle.x, director->getFrameSize().width / 2, 2);
    EXPECT_NEAR(middle.y, director->getFrameSize().height / 2, director->getFrameSize().height / 10);
    // Frame pixels for each unit of the hall's screen and of the game's.
    const float hallPixels = director->getFrameSize().height / director->getVisibleSize().height;
    const float gamePixels = director->getFrameSize().height / ChessViewTool::getInstance()->getScreenSize().height;
    EXPECT_NEAR(support::screenBoxOf(text).size.height * hallPixels, text->getContentSize().height * gamePixels, 1);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Roads, HallNotice,
                         testing::Values(HallRoad{1350, 600, true}, HallRoad{1024, 768, true},
                                         HallRoad{1350, 600, false}, HallRoad{1024, 768, false}),
                         [](const auto& info) { return nameOf(info.param); });
