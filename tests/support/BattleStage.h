#pragma once

#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RunningGame.h"

namespace support {

/// The running game with a battle screen that waits for the player's first choice. No script runs, and the test places
/// the generals.
class BattleStage : public RunningGame {
protected:
    using RunningGame::RunningGame;

    /// On a map of the sample campaign.
    void openBattle(int map = 1);
    /// That row of the general table, at full HP and MP. Gives its unit view.
    BattleActor& place(int row, Side side, int x, int y);

    /// Paints the battle without ticking it.
    void paint(int frames = 1);
    /// The middle of the cell on the screen.
    static DPoint middleOf(int x, int y);
    void clickCell(int x, int y) { screen->pointerClicked(middleOf(x, y).x, middleOf(x, y).y); }
    void hoverCell(int x, int y) { screen->pointerDragged(middleOf(x, y).x, middleOf(x, y).y); }

    BattleScreen* screen = nullptr;
};

}  // namespace support
