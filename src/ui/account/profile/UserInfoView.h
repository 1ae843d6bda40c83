#pragma once

/// The player's own profile, as the menu bar's avatar opens it.
class UserInfoView {
public:
    static UserInfoView* getInstance();

    bool init();
};
