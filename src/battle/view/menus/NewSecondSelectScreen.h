#pragma once

#include <cstdint>

#include "app/Screen.h"

class BattleControler;
class PKManualActor;

/// Which strategies the grid offers; any other value offers both.
enum class SkillGroup : int32_t { Ordinary = 0, High = 1 };

/// The older grid of strategies or items.
class NewSecondSelectScreen : public Screen {
public:
    /// Items.
    explicit NewSecondSelectScreen(BattleControler* controller);
    NewSecondSelectScreen(BattleControler* controller, bool treasureMode, SkillGroup group);
    /// The same two for a fighter of the interactive duel, who is told the choice.
    explicit NewSecondSelectScreen(PKManualActor* fighter);
    NewSecondSelectScreen(PKManualActor* fighter, bool treasureMode, SkillGroup group);
};
