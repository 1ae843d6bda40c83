#pragma once

#include <functional>
#include <string>

#include "screens/classic/menu/FeatureMainUI.h"

namespace engine {
class Node;
}
class MenuBarView_yv;

/// The door to the main-interface bar, which shows between battles. Hiding takes the bar off its parent, so it comes
/// back with `addParent` and then `setViewVisible(true)`.
class MenuBarController_yv {
public:
    static constexpr int kZOrder = 50;

    static MenuBarController_yv* getInstance();

    /// Does nothing while the bar has a parent.
    void addParent(engine::Node* parent);
    /// Hides the bar; false when it did not show.
    bool popView();
    /// While a replay plays, the bar is hidden whatever is asked.
    void setViewVisible(bool visible);
    bool viewIsVisible() const;
    /// The second-level (er ji) menu.
    void showErjiCaidan();
    void setViewWaitCommand(bool waiting);
    void setViewShowChoiceBox(bool shown);
    /// The community (she qu) button.
    void setHideSheQuButton(bool hide);
    bool IsFromChallengeGK() const;
    void setIsFromChallengeGK(bool from);
    void setMenuBarTouchEnable(bool enabled);
    void showMask(bool shown);
    /// Opens the screen that was pushed last.
    void dealUIStack();
    void pushBackUIStack(FeatureMainUI screen);
    void showBtnPopGift(bool shown, long time);

    MenuBarView_yv* getView() const { return view; }

    /// Asks for the player's profile, whose name the bars show; `arrived` runs when it has come.
    static void sendHttpGetUserDetail(std::function<void()> arrived = {});

private:
    void init();

    MenuBarView_yv* view = nullptr;
    bool attached = false;
};

/// For a screen that closes: brings back the bar of the story scene or of the battle, with its second-level menu,
/// unless it shows.
void restoreMenuBar();

/// The second-level (er ji) menu shows.
inline bool isShowErJiMenu = true;

// From the player's profile; empty until it has arrived.
inline std::string gamePlayerName, gamePhone;
inline bool getUserInfoFinished = false;
