#pragma once

#include "ui/events/sign_in/SignInView.h"

/// The view of the older newcomer sign-in.
class NewerSignInView : public SignInView {
public:
    /// Built and initialised; the caller keeps it.
    static NewerSignInView* create();
};
