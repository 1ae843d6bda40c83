/*
 * Picks out the generals of a side who are on the field and opens the details of one, handed over
 * through a global that must be set before the details show.
 */
#include "battle/view/roster/Roster.h"

#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"

namespace roster {

std::vector<HistoryActor*> present(Side side) {
    std::vector<HistoryActor*> generals;
    for (HistoryActor* general : history->sideList(side)) {
        // The side's order is kept, and so becomes the order of the rows.
        if (general->battleState != Presence::OffField) generals.push_back(general);
    }
    return generals;
}

void openDetails(HistoryActor* general) {
    CHANGEACTOR_YV = 0;
    current_actor_yv = general;
    ActorInfoController_yv* details = ActorInfoController_yv::getInstance();
    details->addParent(mainScene());
    details->show(true);
}

}  // namespace roster
