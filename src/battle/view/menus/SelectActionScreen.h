#pragma once

#include "app/Screen.h"

class BattleControler;

/// The action menu of the acting general.
class SelectActionScreen : public Screen {
public:
    explicit SelectActionScreen(BattleControler* controller);
};
