#pragma once

#include "battle/view/banners/BattlePopup.h"

/// The banner with the victory conditions and the round limit.
class BattleWinConditionController : public SingleBattlePopup<BattleWinConditionController> {
    void initcsbFiles() override;
    void enter() override;
};
