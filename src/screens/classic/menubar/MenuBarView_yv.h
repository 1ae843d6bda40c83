#pragma once

/// The menu bar of the story scenes.
class MenuBarView_yv {
public:
    static void getUsersVipInfo();
};
