#pragma once

#include "app/DialogScreen.h"

/// The hand-drawn settings dialog.
class SettingScreen : public DialogScreen {
public:
    SettingScreen();
};
