#pragma once

#include "battle/view/banners/BattlePopup.h"

/// The trophies: `choujinNum` and `battleBonusGood`, which it empties as it closes.
class BattleBonusController : public SingleBattlePopup<BattleBonusController> {
public:
    void close() override;

private:
    void initcsbFiles() override;
};
