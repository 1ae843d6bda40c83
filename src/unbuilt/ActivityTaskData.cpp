#include "ui/activities/ActivityTaskData.h"

#include "unbuilt/Unbuilt.h"

void ActivityTaskData::clearTaskTxt() {
    unbuilt::note("ActivityTaskData::clearTaskTxt");
}

void ActivityTaskData::updateLoginToServer() {
    unbuilt::note("ActivityTaskData::updateLoginToServer");
}

void ActivityTaskData::getActivityDataFromServer(int, const std::function<void(Json::Value&)>&) {
    unbuilt::note("ActivityTaskData::getActivityDataFromServer");
}
