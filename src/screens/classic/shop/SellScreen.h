#pragma once

#include "app/Screen.h"

/// The older sell screen.
class SellScreen : public Screen {
public:
    SellScreen() : Screen(ScreenId::Sell) {}
};
