/*
 * All three operations return at once, logging the first call of each. Neither callback is run, so
 * callers must not depend on an answer.
 */
#include "ui/activities/ActivityTaskData.h"

#include "unbuilt/Unbuilt.h"

void ActivityTaskData::updateLoginToServer() {
    unbuilt::note("ActivityTaskData::updateLoginToServer");
}

void ActivityTaskData::getActivityDataFromServer(int, const std::function<void(Json::Value&)>&) {
    unbuilt::note("ActivityTaskData::getActivityDataFromServer");
}

void ActivityTaskData::getActivityDataFromServerByLogin(int, const std::function<void(Json::Value&)>&) {
    unbuilt::note("ActivityTaskData::getActivityDataFromServerByLogin");
}
