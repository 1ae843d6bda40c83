#pragma once

#include "ui/events/sign_in/SignInView.h"

/// The view of the sign-in events.
class ActivitySignInView : public SignInView {
public:
    /// Built and initialised; the caller keeps it.
    static ActivitySignInView* create();
};
