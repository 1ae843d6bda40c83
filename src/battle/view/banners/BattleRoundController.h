#pragma once

#include "battle/view/banners/BattlePopup.h"

/// The banner at the start of the own or the enemy phase, as `battleround_relation` says.
class BattleRoundController : public SingleBattlePopup<BattleRoundController> {
    void initcsbFiles() override;
    void testCountDown(int seconds) override;
};
