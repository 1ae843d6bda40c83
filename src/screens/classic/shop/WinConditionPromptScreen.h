#pragma once

#include <string>

#include "app/DialogScreen.h"

/// The hand-drawn dialog of a battle's conditions.
class WinConditionPromptScreen : public DialogScreen {
public:
    WinConditionPromptScreen(const std::string& text, int closeMessage);
};
