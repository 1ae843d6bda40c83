#pragma once

/// The player's profile.
class UserInfoView {
public:
    static UserInfoView* getInstance();

    bool init();
};
