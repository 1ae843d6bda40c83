#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>

/// The daily tasks: the last task list of the service, the day arithmetic of an activity, and the task files of the
/// save slots.
class ActivityTaskData {
public:
    void clearTaskTxt();
    void updateLoginToServer();
    void getActivityDataFromServer(int actID, const std::function<void(Json::Value&)>& callback);
    void getActivityDataFromServerByLogin(int actID, const std::function<void(Json::Value&)>& onLoaded);
    // Each save slot keeps the progress that it was saved with.
    void writeTaskDataToSaveFile(int slot);
    void readTaskDataFromSaveFile(int slot);

    /// The service's clock, as the offset from the device's.
    void setNowTime(int serverTime);
    int getNowTime() const;
    /// The day of an activity that `now` falls on, counting calendar days of UTC+8 from 1.
    static int calcNowDay(int beginTime, int now);
    /// The first second of an activity day, computed as the service does, a second short at times.
    static int calcTimeFromDay(int beginTime, int day);
    /// The task kinds whose progress the game counts itself, in the task file.
    static bool checkActivityIsClient(int taskType);
    /// The level of the general at that index of the game's generals; 0 outside them.
    static int getActorNum(int index);
    /// {"redActList", "redDayList", "redTabList"}: the activities, days and tabs that have something to collect.
    Json::Value checkTaskRedPoint() const;

    /// Whether the task file holds the record of an activity, and adding the record of a listed one.
    bool checkActivityIsExistFromTaskTxt(int actID) const;
    void writeActivityIsExistToTaskTxt(const Json::Value& entry) const;

    Json::Value activityMessage;  ///< "message" of the last task list: "actList" and "newuserList"
    Json::Value actList;
    Json::Value newuserList;

private:
    int32_t serverTimeOffset_ = 0;
};
