#pragma once

/// The sign-in activity.
class SignIn {
public:
    static SignIn* getInstance();

    void show(bool visible);
};
