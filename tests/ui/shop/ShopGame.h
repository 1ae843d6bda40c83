#pragma once

#include <functional>
#include <string>

#include "endurance/DosedGame.h"
#include "endurance/Screens.h"
#include "support/StandInAnswers.h"

namespace shop_screens {

/// A game of the variant that shows a shop's screen, which the test launches and opens from its button; the service
/// answers every path as it does again once the test ends.
class ShopGame : public endurance::DosedGame {
protected:
    explicit ShopGame(const char* screen, int width = Setup{}.width, int height = Setup{}.height)
        : DosedGame(Setup{
              .variant = endurance::screenNamed(screen).variant, .width = width, .height = height, .launch = false}),
          screen_(endurance::screenNamed(screen)) {}

    void TearDown() override {
        support::answerNormally(service(), "*");
        DosedGame::TearDown();
    }

    /// Launches the game, goes on to the menu that shows the screen's button, where `atTheMenu` runs when given, and
    /// opens the screen, up to where `reach` leaves it.
    void openAndReach(const std::string& reach, const std::function<void()>& atTheMenu = {}) {
        start();
        launch();
        play("patience 900");
        play(endurance::toTheMenu(screen_));
        if (atTheMenu) atTheMenu();
        play(endurance::openingSteps(screen_) + "\n" + reach);
    }

    /// Taps, and waits until `told` has heard a word of it or four seconds have gone, then a little for it to show.
    void tapUntilTold(const std::string& tap, const support::Told& told) {
        play(tap);
        for (int tick = 0; tick < 240 && told.words().empty(); ++tick) play("wait 1");
        play("wait 10");
    }

    const endurance::Screen& screen_;
};

}  // namespace shop_screens
