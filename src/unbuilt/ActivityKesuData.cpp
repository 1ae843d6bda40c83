/*
 * The data request ends in a log line and its callback is never run, so nothing waiting on it
 * continues.
 */
#include "ui/activities/ActivityKesuData.h"

#include "unbuilt/Unbuilt.h"

void ActivityKesuData::getActivityDataFromServer(int, const std::function<void(Json::Value&)>&) {
    unbuilt::note("ActivityKesuData::getActivityDataFromServer");
}

// The empty braces give a JSON null, not an empty object.
Json::Value ActivityKesuData::checkTaskRedPoint() {
    unbuilt::note("ActivityKesuData::checkTaskRedPoint");
    return {};
}
