#pragma once

#include "app/Screen.h"

/// The older sortie screen.
class DispatchScreen : public Screen {
public:
    DispatchScreen() : Screen(ScreenId::Dispatch) {}
};
