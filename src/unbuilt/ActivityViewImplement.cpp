#include "ui/activities/ActivityViewImplement.h"

#include "unbuilt/Unbuilt.h"

// The lucky table, the group buy and the credits of the activity screen.

void ActivityViewImplement::getUserDrawLog() {
    unbuilt::note("ActivityViewImplement::getUserDrawLog");
}

void ActivityViewImplement::userdraw() {
    unbuilt::note("ActivityViewImplement::userdraw");
}

void ActivityViewImplement::userDraw10Times() {
    unbuilt::note("ActivityViewImplement::userDraw10Times");
}

void ActivityViewImplement::getuserdrawinfo() {
    unbuilt::screen("ActivityViewImplement::getuserdrawinfo");
}

void ActivityViewImplement::getTeamBuyinfo() {
    unbuilt::note("ActivityViewImplement::getTeamBuyinfo");
}

void ActivityViewImplement::getLocalTeamBuyTime() {
    unbuilt::note("ActivityViewImplement::getLocalTeamBuyTime");
}

void ActivityViewImplement::updateCreditsNode(int) {
    unbuilt::screen("ActivityViewImplement::updateCreditsNode");
}

std::string ActivityViewImplement::getDrawRequirementString(bool) {
    unbuilt::note("ActivityViewImplement::getDrawRequirementString");
    return {};
}
