#include "ui/activities/ActivityViewImplement.h"

#include "unbuilt/Unbuilt.h"

// The group buy and the credits of the activity screen.

void ActivityViewImplement::getTeamBuyinfo() {
    unbuilt::note("ActivityViewImplement::getTeamBuyinfo");
}

void ActivityViewImplement::getLocalTeamBuyTime() {
    unbuilt::note("ActivityViewImplement::getLocalTeamBuyTime");
}

void ActivityViewImplement::updateCreditsNode(int) {
    unbuilt::screen("ActivityViewImplement::updateCreditsNode");
}
