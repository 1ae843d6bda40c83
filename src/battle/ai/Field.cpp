/*
 * Opens and closes the shared snapshot of the battlefield: aura census, standing index and grid of
 * occupied cells. Only the outermost Standstill takes and drops it; nested ones merely change the
 * depth.
 */
#include "battle/ai/Field.h"

#include "state/history/StandingIndex.h"

namespace field {

Standstill::Standstill() {
    if (depth++ > 0) return;
    AuraCensus::take();
    StandingIndex::open();
    // A grid of the right size is cleared and used again.
    if (taken.width() == history->map_width && taken.height() == history->map_height)
        taken.fill(0);
    else
        taken = ByteGrid(history->map_width, history->map_height);
    for (const bool enemies : {false, true})
        forEachOfCamp(enemies, [](const HistoryActor* general) { taken.set(general->x, general->y, 1); });
}

Standstill::~Standstill() {
    if (--depth > 0) return;
    StandingIndex::close();
    AuraCensus::discard();
}

}  // namespace field
