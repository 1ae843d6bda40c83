#pragma once

#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/battle/AuraCensus.h"

/// Calls `visit(caster, sameCamp)` for every general of one side that may have an aura.
template <class Visit>
void forEachCasterOf(Side side, const HistoryActor& target, Visit visit) {
    const bool sameCamp = (side == Side::Enemy) == (target.side == Side::Enemy);
    for (HistoryActor* caster : AuraCensus::casters(side)) visit(*caster, sameCamp);
}

/// The same for the whole battle, `target` included. Auras roll dice, so the order counts.
template <class Visit>
void forEachCaster(const HistoryActor& target, Visit visit) {
    for (Side side : {Side::Enemy, Side::Own, Side::Friend}) forEachCasterOf(side, target, visit);
}
