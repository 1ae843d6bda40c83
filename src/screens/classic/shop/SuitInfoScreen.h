#pragma once

#include "app/DialogScreen.h"

/// The hand-drawn dialog of the suits.
class SuitInfoScreen : public DialogScreen {
public:
    SuitInfoScreen();
};
