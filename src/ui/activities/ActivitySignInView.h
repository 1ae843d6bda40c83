#pragma once

/// The sign-in activity.
class ActivitySignInView {
public:
    static void open();
};
