#pragma once

/// The menu bar of a battle.
class MenuBarController_xv_yv {
public:
    static MenuBarController_xv_yv* getInstance();

    bool viewIsVisible();
    void setViewVisible(bool visible);
};
