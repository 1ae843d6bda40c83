#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "data/ChessData.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/shop/gifts/PurchaseLimitGiftView.h"

namespace {

/// The steps from the launch to the first story's menu, by the title and the talks' taps.
std::string toTheStoryMenu() {
    const std::string folder = (support::sourceDir() / "tests/play/steps").string();
    return fmt::format(R"(include {0}/new-game.play
        until "awaits choice" include {0}/read.play
        choose 1
        until "awaits menu" include {0}/read.play
        wait 30)",
                       folder);
}

class OffersAfterAnOfflineStart : public support::RunningGame, public testing::WithParamInterface<const char*> {
protected:
    OffersAfterAnOfflineStart() : RunningGame(Setup{.variant = GetParam(), .serviceDown = true}) {}
};

// The game started without the service, which then comes back, and the player opens the Offers at once: their cards
// come with the service's list, and the words of each pack, which the pay gifts' read brings a moment after, fill
// them as they arrive, with no second opening.
TEST_P(OffersAfterAnOfflineStart, FillTheirPacksWordsWhenTheyArrive) {
    play(toTheStoryMenu());
    support::answerWith(service(), "/getGamePayGiftInfo", support::Answer::Late);
    ASSERT_TRUE(support::bringBack(service()));
    play(R"(tap Button_xglb
        patience 600
        wait-for text "Weekly Ironroots"
        wait-for text "Three Ironroots a week"
        wait-for text "Two Elixirs a day"
        wait 20)");
    support::answerNormally(service(), "/getGamePayGiftInfo");
    EXPECT_FALSE(service().received("/getGamePayGiftInfo").empty());
    ASSERT_FALSE(PurchaseLimitGiftView::instance()->cards().empty());
    play("expect not text ---");
    shot("offers");
    play("tap Button_close\nwait 30");
}

INSTANTIATE_TEST_SUITE_P(Variants, OffersAfterAnOfflineStart, testing::Values("classic", "oldest"));

}  // namespace
