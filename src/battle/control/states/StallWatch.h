#pragma once

#include <cstdint>

#include "battle/BattleState.h"
#include "state/Side.h"

class BattleControler;

/// Notices a computer's turn, the enemy's or the player's own under auto-play, that no longer moves on and says so
/// once in the log, with the state, the general and the action, so that a battle that stalls in a player's hands can
/// be found from the log. A turn that goes round the same states without a unit ending its action stalls too. So does
/// a phase that never ends while its units act, and one in which no enemy is left to fight, though nothing ends the
/// battle won: the game hands such a phase back to the player from auto-play, and it would stand there for ever.
class StallWatch {
public:
    /// Two minutes of the game's time without a unit ending its action is far longer than any action takes.
    static constexpr int kStallTicks = 2 * 60 * 60;
    /// Ten minutes of one phase is far longer than the largest side takes to act.
    static constexpr int kPhaseTicks = 10 * 60 * 60;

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

    /// Says once that the phase has gone on too long.
    void watchPhase(const BattleControler& control, const Progress& now, bool counts);

    Progress progress_{};
    int ticks_ = 0;
    Progress phase_{};  ///< of the phase being timed, whose `acted` is not used
    int phaseTicks_ = 0;
};
