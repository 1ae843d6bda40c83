#pragma once

#include <json/value.h>

#include <functional>

/// What the service says of the community activities.
class ActivityKesuData {
public:
    void getActivityDataFromServer(int actID, const std::function<void(Json::Value&)>& callback);
    Json::Value checkTaskRedPoint();
};
