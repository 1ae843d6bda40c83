#pragma once

/// The buttons of the action menu, as `BattleControler::SelectAction` takes them.
namespace ActionChoice {
enum Value : int { Attack, Skill, HighSkill, Item, StandBy, Cancel, TreasureOrBesiege };
}
