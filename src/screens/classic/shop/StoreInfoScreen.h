#pragma once

#include "app/DialogScreen.h"

/// The hand-drawn store dialog.
class StoreInfoScreen : public DialogScreen {
public:
    StoreInfoScreen(int mode, bool flag);
};
