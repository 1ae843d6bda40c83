#include "ui/activities/ActivityViewImplement.h"

#include "unbuilt/Unbuilt.h"

// The group buy of the activity screen.

void ActivityViewImplement::getTeamBuyinfo() {
    unbuilt::note("ActivityViewImplement::getTeamBuyinfo");
}

void ActivityViewImplement::getLocalTeamBuyTime() {
    unbuilt::note("ActivityViewImplement::getLocalTeamBuyTime");
}
