#pragma once

/// The menu bar of the story scenes.
class MenuBarController {
public:
    static MenuBarController* getInstance();
    void setViewWaitCommand(bool waiting);

    /// Hiding lets the story's script run; showing starts the count-down to the scene's menu.
    void setHideHorizontal1ButtonData(bool hide);
    void setViewShowChoiceBox(bool shown);

    void pushVisibleStats();
    void viewShowBar();
    bool popVisibleStats();
    void setViewVisible(bool visible);
    bool viewIsVisible() const;
    void setViewVisibleLock(bool locked);
};
