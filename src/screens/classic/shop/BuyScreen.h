#pragma once

#include "app/Screen.h"

/// The older buy screen.
class BuyScreen : public Screen {
public:
    BuyScreen() : Screen(ScreenId::Buy) {}
};
