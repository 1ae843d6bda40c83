#pragma once

#include "app/Screen.h"

/// The older equipment screen.
class ArmorScreen : public Screen {
public:
    ArmorScreen() : Screen(ScreenId::Armor) {}

    /// Selects the general who stands on the battle's armoury.
    void BattleSetArmor(int actorId);
};
