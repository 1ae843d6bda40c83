#pragma once

#include <array>
#include <functional>
#include <string>

namespace engine {
class Node;
}
namespace widgets {
class Widget;
}

/// What the three title screens have in common.
namespace title {

/// The application's or the hall module's version, and the patch number once there is one.
std::string versionLine();
/// For the shape of the screen.
const char* backgroundPicture();
void playMusic();

/// Resets the game and opens the story scenes, at `firstScene` when that isn't negative.
void beginStory(const char* statEvent, int firstScene = -1);
void openSettings();
void openProfile();
/// The older of the two save screens.
void openSlotList();

/// Closes the layout title and the package title. The hand-drawn one leaves with the screen stack.
void closeAll();

bool isIdentityVerified();
/// On the title that the game's constants choose.
void refreshVerifyButton();

/// The buttons of a title that is made of widgets.
struct Buttons {
    struct Button {
        const char* name;
        /// It ignores taps while a web page shows.
        bool waitsForPage = true;
    };

    Button profile, settings, verify, start, load, ageNotice;
    std::array<Button, 6> pages;  ///< By WebPage; a title may lack the last three.
    const char* filingNumber;     ///< The text in the last of them.
};

struct Host {
    engine::Node* node;  ///< Takes the web pages.
    std::function<void()> showAgeNotice;
    std::function<void()> onGameStarted;
};

void bindButtons(widgets::Widget* view, const Buttons& buttons, Host host);

}  // namespace title
