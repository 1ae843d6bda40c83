#pragma once

class BattleScreen;

enum class EggsCase : int { LowHp = 0, MaxRound = 1 };

/// Opens the stage's special offers ("eggs") over a battle.
class EggsUtil {
public:
    explicit EggsUtil(BattleScreen* battleScreen) : screen(battleScreen) {}

    /// Does nothing unless the purchase ledger has such an offer and, for `LowHp`, the commander is weak enough.
    void showEggs(EggsCase which);

private:
    BattleScreen* screen;
};
