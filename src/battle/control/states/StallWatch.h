#pragma once

#include <cstdint>

#include "battle/BattleState.h"

class BattleControler;
class HistoryActor;

/// Notices a computer's turn that no longer moves on and says so once in the log, with the state, the general and
/// the action, so that a battle that stalls in a player's hands can be found from the log.
class StallWatch {
public:
    /// Two minutes of the game's time in one state, with the same general, is far longer than any action takes.
    static constexpr int kStallTicks = 2 * 60 * 60;

    /// Called on every tick on which the battle runs.
    void tick(const BattleControler& control);

private:
    BattleState state_ = BattleState::OpeningScript;
    const HistoryActor* general_ = nullptr;
    int round_ = 0;
    int ticks_ = 0;
};
