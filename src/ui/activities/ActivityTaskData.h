#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>

#include "core/Lifetime.h"

struct GoldMall;

/// The daily tasks: the last task list of the service, the day arithmetic of an activity, and the task files of the
/// save slots. The callbacks of the requests hear the service's yes alone; `onFailure` hears of every other answer,
/// which the player has been told of where he waits on the request.
class ActivityTaskData {
public:
    void clearTaskTxt();
    void updateLoginToServer();
    void getActivityDataFromServer(int actID, const std::function<void(Json::Value&)>& callback);
    void getActivityDataFromServerByLogin(int actID, const std::function<void(Json::Value&)>& onLoaded);
    // Each save slot keeps the progress that it was saved with.
    void writeTaskDataToSaveFile(int slot);
    void readTaskDataFromSaveFile(int slot);

    /// Claims a score tier of an activity (its score as the tier holds it); `onClaimed` gets the new "userScoreList".
    void getScoreRewardFromServer(int actID, int score, const std::function<void(Json::Value&)>& onClaimed);
    /// Claims a task's reward; `onClaimed` gets the "userScoreList" that the reward raised.
    void getTaskRewardFromServer(int actID, int taskID, const std::function<void(Json::Value&)>& onClaimed);
    /// Buys a task with gold; `onBought` gets the new "userScoreList". Where no word of the service's came, the
    /// purchase may have gone through: `unheard` runs once the purse has been read again, for the screen to read the
    /// list, which shows the task bought if it was.
    void yuanbaoBuyToServer(int actID, int taskID, const std::function<void(Json::Value&)>& onBought,
                            std::function<void()> unheard = {});
    void updateTaskDataToServer(const Json::Value& taskInfoList);
    /// A payment of that goods item of the payment catalogue went through: the service counts every task bought with
    /// it as done, and so do the kept lists from now on.
    void paidFor(int goldId);
    /// The goods receipt of a reward: grants `record` `surplusNum` times once the service accepts.
    void checkItem(const GoldMall* record, int getNum, int surplusNum, int itemID);
    /// Calls `onClaimed` with the "userScoreList" of the reply that it is given.
    static std::function<void(Json::Value&)> forwardUserScoreList(const std::function<void(Json::Value&)>& onClaimed);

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

    /// A claim granted goods that are also a task's reward: every later claim uploads the progress first.
    bool taskRewardGranted = false;
    /// Hears of every list, claim or purchase that ended without its callback: refused, failed, or not sent. A screen
    /// that waits on the list sets it, and the player is then told of the list's failures as of a claim's; the reads
    /// of the game's own accord, for the bar and the title, tell only the service's refusal.
    std::function<void()> onFailure;

private:
    /// What a reward reply holds: the ledger under `ledgerKey`, and the activity's list under `listKey` when there is
    /// one; and the task that it bought, if any, which the service then counts as done.
    struct Claim {
        int actID;
        const char* ledgerKey;
        const char* listKey;
        int boughtTask = 0;
    };

    std::function<void()> failureHook() const;
    void keepActivities(const Json::Value& activities, const Lifetime::Watch& alive);
    /// False when the reply's goods ended early, so that nothing followed them.
    bool onRewardReply(Json::Value& reply, const Lifetime::Watch& alive, const Claim& claim,
                       const std::function<void(Json::Value&)>& onClaimed);
    void patchActivity(int actID, const char* listKey, const Json::Value& list, const char* kind, Json::Value& kept);
    /// Shows the tasks that `done` picks, given each with its activity, as claimed in every kept list.
    void markClaimed(const std::function<bool(const Json::Value& activity, const Json::Value& task)>& done);

    int32_t serverTimeOffset_ = 0;
    Lifetime lifetime;
};
