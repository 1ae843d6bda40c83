#include "ui/activities/ActivityViewImplement.h"

#include "unbuilt/Unbuilt.h"

void ActivityViewImplement::getUserPayActivityList() {
    unbuilt::note("ActivityViewImplement::getUserPayActivityList");
}

void ActivityViewImplement::getUserDayPayActivityList() {
    unbuilt::note("ActivityViewImplement::getUserDayPayActivityList");
}
