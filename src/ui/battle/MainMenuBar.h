#pragma once

#include "screens/classic/menu/MenuBarView_yv.h"

/// The main-interface bar that is made from a package.
class MainMenuBar : public MenuBarView_yv {};
