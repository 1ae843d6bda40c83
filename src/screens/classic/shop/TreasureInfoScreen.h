#pragma once

#include "app/DialogScreen.h"

/// The hand-drawn dialog of the treasures.
class TreasureInfoScreen : public DialogScreen {
public:
    TreasureInfoScreen();
};
