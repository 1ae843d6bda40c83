#pragma once

/// The newcomer's daily sign-in.
class NewbieSignIn {
public:
    static NewbieSignIn* getInstance();

    void show(bool visible);
};
