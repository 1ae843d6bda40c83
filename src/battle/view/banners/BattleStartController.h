#pragma once

#include "battle/view/banners/BattlePopup.h"

/// The banner that announces the start of the fight.
class BattleStartController : public SingleBattlePopup<BattleStartController> {
    void initcsbFiles() override;
    void enter() override;
    void testCountDown(int seconds) override;
};
