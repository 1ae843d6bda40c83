#pragma once

#include "app/DialogScreen.h"

/// The hand-drawn login dialog.
class LoginScreen : public DialogScreen {
public:
    LoginScreen();
};
