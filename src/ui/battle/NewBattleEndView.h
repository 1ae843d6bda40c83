#pragma once

#include "ui/battle/TowerResultPanel.h"

/// The panel after a lost tower battle.
class NewBattleEndView : public TowerResultPanel {
public:
    static NewBattleEndView* getInstance();
    static void setNull() { singleNodeSlot<NewBattleEndView>().reset(); }

    /// Loads and shows it.
    bool init() override;

private:
    void forget() override { setNull(); }
};
