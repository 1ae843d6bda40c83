#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>

#include "core/Lifetime.h"

struct GoldMall;

/// The community activities of one asker (the community screen, a menu bar): the last list the service sent, the red
/// point, and the claim of a tier. Each asker keeps its own.
class ActivityKesuData {
public:
    /// Hears the service's yes alone; the player has been told of every other answer.
    using Callback = std::function<void(Json::Value&)>;

    /// The list; `callback` gets its "message". Not sent while "OPEN_SHEQU_HUODONG" is 0. When `attended`, for the
    /// Guild that waits on it, under the spinner, and `failed` hears of every other end once the player is told; else
    /// read of the game's own accord for a badge, which tells no failure, and `failed` hears only of a list unsent.
    void getActivityDataFromServer(int actID, const Callback& callback, std::function<void()> failed = {},
                                   bool attended = false);
    /// The list for a login, read of the game's own accord, quietly: sets the service's clock from it and keeps
    /// nothing.
    void getActivityDataFromServerByLogin(int actID, const Callback& callback);
    /// Claims the tier of threshold `pgNum`; `callback` gets the whole reply once its goods are granted.
    void getScoreRewardFromServer(int actID, int pgNum, const Callback& callback);
    /// {"redActList": the ids of the activities with a tier to claim}.
    Json::Value checkTaskRedPoint() const;

    void setNowTime(int serverNow);
    int getNowTime() const;
    /// The first second of an activity day, computed as the service does, a second short at times.
    static int calcTimeFromDay(int startTime, int day);
    /// The day that `nowTime` falls on, counting calendar days of UTC+8 from 1.
    static int calcNowDay(int beginTime, int nowTime);
    /// The goods receipt of a claimed good.
    static void checkItem(const GoldMall* record, int getNum, int surplusNum, int itemID);

    Json::Value activityMessage;
    Json::Value activityList;

private:
    int32_t serverTimeOffset = 0;
    Lifetime lifetime;
};
