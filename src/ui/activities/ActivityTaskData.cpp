/*
 * Works out activity days, red points and the stored progress of tasks that the game counts
 * itself. The red points come from activityMessage, the list held in memory, while the progress
 * records live in a file that is read afresh at each query or addition. New records turn the
 * service's day numbers into seconds through calcTimeFromDay. A separate offset, set by
 * setNowTime, carries the service's clock over to getNowTime.
 */
#include "ui/activities/ActivityTaskData.h"

#include <cstdio>
#include <initializer_list>

#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "net/data/TaskFile.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

// Activity days begin at midnight in UTC+8.
constexpr int32_t kDayShift = static_cast<int32_t>(kServiceZoneOffset);
constexpr int32_t kDay = static_cast<int32_t>(kSecondsPerDay);

/// Adds a value that the list lacks; a list is null until its first value.
void addOnce(Json::Value& list, int value) {
    // Keeps the order in which values first came, and a value already held leaves the list
    // unchanged.
    for (const Json::Value& held : list)
        if (held.asInt() == value) return;
    list.append(value);
}

int32_t epochSeconds() {
    return static_cast<int32_t>(engine::Clock::nowSeconds());
}

Json::Value conditionsOf(const Json::Value& task, int taskEvent) {
    Json::Value conditions;
    for (const Json::Value& condition : js::getArray(task, "condition")) {
        const int cid = js::asInt(js::member(condition, "cid"));
        Json::Value record(Json::objectValue);
        record["cid"] = cid;
        // A condition on one general starts from the level held now, with cid counted from 1, so
        // cid 5 reads actor 4. A cid of -1 and the other task types start from 0.
        record["num"] = taskEvent == taskfile::kGeneralLevel && cid != -1 ? ActivityTaskData::getActorNum(cid - 1) : 0;
        conditions.append(record);
    }
    return conditions;
}

/// The record of an activity of the task list, with the tasks that the game counts itself.
Json::Value activityRecord(const Json::Value& entry) {
    const int begin = js::asInt(js::member(entry, "dayTaskBeginTime"));
    Json::Value tasks;
    for (const Json::Value& task : js::getArray(entry, "userTaskList")) {
        const int type = js::asInt(js::member(task, "dayTaskType"));
        // Other task types are left out of the record, so an activity without a task of these
        // types gets a null taskList.
        if (!ActivityTaskData::checkActivityIsClient(type)) continue;
        Json::Value record(Json::objectValue);
        record["taskID"] = js::asInt(js::member(task, "dayTaskID"));
        record["taskEvent"] = type;
        record["beginTime"] = ActivityTaskData::calcTimeFromDay(begin, js::asInt(js::member(task, "dayStartDay")));
        // The last second of the last day.
        record["endTime"] = ActivityTaskData::calcTimeFromDay(begin, js::asInt(js::member(task, "dayEndDay")) + 1) - 1;
        record["tpList"] = conditionsOf(task, type);
        tasks.append(record);
    }
    Json::Value record(Json::objectValue);
    record["actID"] = js::asInt(js::member(entry, "dayTaskActivityID"));
    record["beginTime"] = begin;
    record["endTime"] = js::asInt(js::member(entry, "dayTaskEndTime"));
    record["taskList"] = tasks;
    return record;
}

}  // namespace

void ActivityTaskData::writeTaskDataToSaveFile(int slot) {
    taskfile::saveSlot(slot);
}

void ActivityTaskData::readTaskDataFromSaveFile(int slot) {
    taskfile::loadSlot(slot);
}

void ActivityTaskData::clearTaskTxt() {
    taskfile::remove(taskfile::kLegacyProgress);
}

// Keeps the difference rather than the time. If the service says 1000 while the device says 940,
// the offset is 60, and at device time 950 getNowTime gives 1010. Changing the device's clock
// afterwards shifts the result by as much.
void ActivityTaskData::setNowTime(int serverTime) {
    serverTimeOffset_ = serverTime - epochSeconds();
}

int ActivityTaskData::getNowTime() const {
    return epochSeconds() + serverTimeOffset_;
}

int ActivityTaskData::calcNowDay(int beginTime, int now) {
    // Wrapping as the phone's 32-bit arithmetic does, near the end of its seconds.
    const auto shifted = [](int t) { return static_cast<int32_t>(static_cast<uint32_t>(t) + kDayShift); };
    // Calendar days are counted, not spans of 24 hours. A start at 54000 shifts to 82800, on day
    // 0; two hours later, 61200 shifts to 90000, on day 1, so the result is 1 - 0 + 1 = 2. The
    // same date gives 1.
    return shifted(now) / kDay - shifted(beginTime) / kDay + 1;
}

// Counts whole days from beginTime itself, not from midnight. A start at 864000 is 10 days, so day
// 3 gives (3 + 10 - 1) * 86400 = 1036800. For other starts the rounding of the division can leave
// the result a second short.
int ActivityTaskData::calcTimeFromDay(int beginTime, int day) {
    constexpr double kDayLength = kSecondsPerDay;
    double start = (day + beginTime / kDayLength - 1.0) * kDayLength;
    // Day 0 and earlier days, or a first day rounded down, are held at the start of the activity.
    if (beginTime > start) start = beginTime;
    return static_cast<int32_t>(start);
}

bool ActivityTaskData::checkActivityIsClient(int taskType) {
    switch (taskType) {
        case taskfile::kGeneralLevel:
        case taskfile::kGoodsReceived:
        case taskfile::kForged:
        case taskfile::kSceneReached:
        case taskfile::kMoneySpent:
        case taskfile::kClientCounted11: return true;
        default: return false;
    }
}

// The index counts from 0. Without a history, or outside the list of actors, the level is 0.
int ActivityTaskData::getActorNum(int index) {
    if (!history || index < 0 || index >= static_cast<int>(history->actors.size())) return 0;
    return history->actors[static_cast<size_t>(index)].GetActorLv();
}

Json::Value ActivityTaskData::checkTaskRedPoint() const {
    Json::Value activities, days, tabs;
    for (const char* listName : {"actList", "newuserList"}) {
        for (const Json::Value& entry : js::getArray(activityMessage, listName)) {
            const int actId = js::asInt(js::member(entry, "dayTaskActivityID"));
            // The day comes from the time stored in the entry, not from the running clock, so it
            // stays as it was when the list was made until a new list comes.
            const int day =
                calcNowDay(js::asInt(js::member(entry, "dayTaskBeginTime")), js::asInt(js::member(entry, "nowTime")));
            for (const Json::Value& task : js::getArray(entry, "userTaskList")) {
                const int showDay = js::asInt(js::member(task, "dayShowDay"));
                // A status of 1 isn't enough by itself: the task must also have reached the day on
                // which it is shown.
                if (js::asInt(js::member(task, "userStatus")) != 1 || day < showDay) continue;
                addOnce(activities, actId);
                // Activity 12 and day 3 give 12003. The unsigned arithmetic makes a very large id
                // wrap instead of overflowing a signed int.
                addOnce(days,
                        static_cast<int32_t>(static_cast<uint32_t>(actId) * 1000u + static_cast<uint32_t>(showDay)));
                // The same scheme with room for the tip: activity 12, day 3 and tip 4 give
                // 12003004. Days or tips of 1000 and more would run into the next field.
                addOnce(tabs, static_cast<int32_t>(static_cast<uint32_t>(actId) * 1'000'000u +
                                                   static_cast<uint32_t>(showDay) * 1000u +
                                                   static_cast<uint32_t>(js::asInt(js::member(task, "tipID")))));
            }
            // Score tiers belong to no day or tab, so they mark the activity alone.
            for (const Json::Value& score : js::getArray(entry, "userScoreList"))
                if (js::asInt(js::member(score, "userStatus")) == 1) addOnce(activities, actId);
        }
    }
    // A list to which nothing was added is null here, not an empty array.
    Json::Value red(Json::objectValue);
    red["redActList"] = activities;
    red["redDayList"] = days;
    red["redTabList"] = tabs;
    return red;
}

bool ActivityTaskData::checkActivityIsExistFromTaskTxt(int actID) const {
    const Json::Value progress = taskfile::readProgressOrLegacy();
    // Progress that isn't an array counts as holding no activity.
    if (!progress.isArray()) return false;
    for (const Json::Value& record : progress)
        if (js::asInt(js::member(record, "actID")) == actID) return true;
    return false;
}

// Appends without looking for the same actID, so a caller that wants one record for each activity
// asks checkActivityIsExistFromTaskTxt first.
void ActivityTaskData::writeActivityIsExistToTaskTxt(const Json::Value& entry) const {
    Json::Value progress = taskfile::readProgressOrLegacy();
    // The game writes only arrays; anything else starts again.
    if (!progress.isArray()) progress = Json::Value(Json::arrayValue);
    progress.append(activityRecord(entry));
    // The legacy file is removed only once the new one is written; after a failed write it may
    // still be the sole copy of the progress.
    if (taskfile::write(taskfile::progressName(), progress)) taskfile::remove(taskfile::kLegacyProgress);
}
