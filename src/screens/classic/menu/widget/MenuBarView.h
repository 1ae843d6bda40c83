#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/scene/Layer.h"

namespace widgets {
class Button;
}

/// The widget bar: a row along the bottom and a column at the right, which the menu button slides in and out, and in
/// story scenes two columns at the left behind an arrow. Building.cpp makes the buttons.
class MenuBarView : public engine::Layer {
public:
    using Callback = std::function<void(const std::string& name)>;

    /// Sent to the current screen as a part of a bar starts to move.
    static constexpr int kShowing = 260, kHiding = 261;

    static MenuBarView* getInstance();

    bool init() override;
    void update(float dt) override;
    /// Does nothing while locked.
    void setVisible(bool visible) override;
    void setVisibleLock(bool locked) { visibleLock = locked; }

    /// Builds every menu anew for the game's state, and shows the bar.
    void reloadMenu();
    void showBar();
    void hideBar();
    bool isShowBar() const { return barShown; }
    void showLeftBar();
    void hideLeftBar();

    void setWaitCommand(bool waiting) { waitCommand = waiting; }
    void setShowChoiceBox(bool shown) { showChoiceBox = shown; }
    /// The button that ends automatic play takes the menu button's place.
    void setVisibleTrusteeCancelItem(bool shown);
    void setMenuBarGuide(bool guided, std::function<void()> onSave);
    /// The left arrow, from the next reload on.
    void setHideVerticalButton(bool hide) { hideVerticalButton = hide; }

    /// In the row or the right column; null otherwise.
    widgets::Button* getButtonByName(const std::string& name) const;
    bool isTouchInMenuBarButton(engine::Vec2 point) const;
    /// Closes up the visible buttons of the row.
    void updateMenuPosition();

    Callback horizontalCallback, verticalCallback, vertical1Callback;

private:
    using Names = std::vector<std::string>;

    struct Menu {
        Names names;
        std::map<std::string, widgets::Button*> buttons;

        void slide(engine::Vec2 offset) const;
        void clear();
    };

    /// How far off the screen the hidden menus wait.
    static constexpr float kBarTravel = 400, kLeftTravel = 800;

    static std::string picture(const std::string& name);
    static engine::Size pictureSize(const std::string& name);
    static bool isBattleStacked();
    // The button that the game has for each of these; empty for none.
    static std::string notesButton();
    static std::string groupBuyButton();
    static std::string challengeButton();

    void initMenuItem();
    void initHorizontalMenus2();
    void initVerticalMenus();
    void initVerticalMenus1();
    widgets::Button* addItem(const std::string& file, engine::Vec2 place, std::function<void()> onClick);
    void addButton(Menu& menu, const std::string& name, engine::Vec2 place);
    void onButton(const Menu& menu, const std::string& name);
    void onMenuButton();
    void onLeftArrow();
    void onTrusteeCancel();
    bool onTouchBegan();

    void startMove(int message, bool& done);
    void showAction();
    void hideAction();
    void slideLeftBar(float direction);
    void slideMenuButton(float direction);

    void updateBattleCommands();
    void updateStoryCommands();
    void updateRow();
    bool hasButtonThatIs(const std::string& name, bool enabled) const;
    void enable(const Names& names, bool enabled);
    void reveal(const Names& names, bool visible);

    Menu horizontal, vertical, vertical1;
    std::vector<engine::Vec2> horizontalPositions;
    widgets::Button* menuButton = nullptr;
    widgets::Button* leftArrowButton = nullptr;
    widgets::Button* trusteeCancelItem = nullptr;

    bool showChoiceBox = false, waitCommand = false;
    bool barShown = false, leftBarShown = false;
    bool barActionDone = true, leftBarActionDone = true;
    bool visibleLock = false;
    bool menuSlid = false;  ///< the menu button stands in its battle place
    bool hideVerticalButton = false;
    bool guideMode = false;
    std::function<void()> guideCallback;
};
