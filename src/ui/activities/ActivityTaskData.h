#pragma once

#include <functional>

namespace Json {
class Value;
}

/// The daily tasks.
class ActivityTaskData {
public:
    void clearTaskTxt();
    void updateLoginToServer();
    void getActivityDataFromServer(int actID, const std::function<void(Json::Value&)>& callback);
};
