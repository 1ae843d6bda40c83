/*
 * Moves a general to a cell at once and records a walk there with the direction unchanged; a
 * general already there adds nothing.
 */
#include "battle/replay/Displacement.h"

#include "battle/BattleReplay.h"
#include "script/commands/story/ScriptActorMove.h"
#include "state/HistoryActor.h"

void displace(HistoryActor& general, DPoint cell) {
    if (general.x == cell.x && general.y == cell.y) return;
    general.x = static_cast<uint16_t>(cell.x);
    general.y = static_cast<uint16_t>(cell.y);
    replay.saveScript(std::make_unique<ScriptActorMove>(general.actorId, cell.x, cell.y, general.direction));
}
