#pragma once

#include "app/Screen.h"

/// The logo over the whole screen, until a touch.
class SeeLogoScreen : public Screen {
public:
    SeeLogoScreen();
};
