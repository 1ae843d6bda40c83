#pragma once

#include <cstdint>

#include "app/Screen.h"

class BattleControler;

/// Which strategies the grid offers; any other value offers both.
enum class SkillGroup : int32_t { Ordinary = 0, High = 1 };

/// The older grid of strategies or items.
class NewSecondSelectScreen : public Screen {
public:
    /// Items.
    explicit NewSecondSelectScreen(BattleControler* controller);
    NewSecondSelectScreen(BattleControler* controller, bool treasureMode, SkillGroup group);
};
