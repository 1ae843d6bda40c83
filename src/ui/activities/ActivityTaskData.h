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
    void getActivityDataFromServerByLogin(int actID, const std::function<void(Json::Value&)>& onLoaded);
    // Each save slot keeps the progress that it was saved with.
    void writeTaskDataToSaveFile(int slot);
    void readTaskDataFromSaveFile(int slot);
};
