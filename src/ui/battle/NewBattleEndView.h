#pragma once

/// The panel after a lost tower battle.
class NewBattleEndView {
public:
    static NewBattleEndView* getInstance();

    /// Loads and shows it.
    bool init();
};
