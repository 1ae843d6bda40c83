#pragma once

#include <cstdint>

#include "battle/BattleState.h"
#include "state/Side.h"

class BattleControler;

/// Notices a computer's turn, the enemy's or the player's own under auto-play, that no longer moves on and says so
/// once in the log, with the state, the general and the action, so that a battle that stalls in a player's hands can
/// be found from the log. A turn that goes round the same states without a unit ending its action stalls too.
class StallWatch {
public:
    /// Two minutes of the game's time without a unit ending its action is far longer than any action takes.
    static constexpr int kStallTicks = 2 * 60 * 60;

    /// Called on every tick of the battle's screen.
    void tick(const BattleControler& control);

private:
    /// What moves on while the battle does: the round, the side whose phase it is, and how many units have acted.
    struct Progress {
        int round = 0;
        Side side = Side::None;
        int acted = 0;
        bool operator==(const Progress&) const = default;
    };

    Progress progress_{};
    int ticks_ = 0;
};
