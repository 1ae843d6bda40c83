/*
 * Fetches the community activities, claims their point tiers and keeps a server clock for them. A
 * fetched message is stored whole in activityMessage, with its actList held a second time in
 * activityList; a claim has to update both, because the red points are worked out from the first
 * and the view draws from the second. Replies are checked against the object's lifetime before
 * they touch its members.
 */
#include "ui/activities/ActivityKesuData.h"

#include <cmath>
#include <ctime>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/OwedReceipts.h"
#include "ui/activities/ActivityTaskData.h"
#include "ui/activities/community/CommunityRules.h"

// An attended request hands failed on to the request itself; a quiet read does not take it, so
// there failed runs only when nothing could be sent.
void ActivityKesuData::getActivityDataFromServer(int, const Callback& callback, std::function<void()> failed,
                                                 bool attended) {
    auto keep = [alive = lifetime.watch(), this, callback](Json::Value& reply) {
        if (!alive) return;
        activityMessage = reply["message"];
        activityList = js::getArray(activityMessage, "actList");
        if (callback) callback(activityMessage);
    };
    const bool sent = attended ? community::requestActivities(std::move(keep), failed, true)
                               : community::readActivitiesQuietly(std::move(keep));
    if (!sent && failed) failed();
}

// Unlike the fetch above, this stores no list: it sets the clock from the first activity and
// passes the message on. An empty list leaves the clock as it was.
void ActivityKesuData::getActivityDataFromServerByLogin(int actID, const Callback& callback) {
    (void)actID;
    community::readActivitiesQuietly([alive = lifetime.watch(), this, callback](Json::Value& reply) {
        if (!alive) return;
        Json::Value& message = reply["message"];
        const Json::Value& activities = js::getArray(message, "actList");
        if (!activities.empty()) setNowTime(js::getInt(activities[0], "nowTime"));
        if (callback) callback(message);
    });
}

void ActivityKesuData::getScoreRewardFromServer(int actID, int pgNum, const Callback& callback) {
    community::claimTier(actID, pgNum, [alive = lifetime.watch(), this, actID, callback](Json::Value& reply) {
        // The service has booked the claim: its goods are the player's whether or not the asker is
        // still there.
        const Json::Value& message = js::member(reply, "message");
        // Granting comes before the lifetime test. If grantClaim returns false, the stored tiers
        // stay unchanged and callback is not called.
        if (!community::grantClaim(message, [](const GoldMall& row, int num) { checkItem(&row, 0, num, row.gold_id); }))
            return;
        if (!alive) return;
        const Json::Value& tiers = js::member(message, "pgNumList");
        for (int j = 0; j < js::size(activityList); ++j) {
            if (js::getInt(activityList[j], "kqShequActivityID") != actID) continue;
            activityList[j]["userRewardList"] = tiers;
            // The size is checked because an index valid in activityList need not exist in the
            // message's own list.
            if (js::size(js::member(activityMessage, "actList")) > j)
                activityMessage["actList"][j]["userRewardList"] = tiers;
        }
        if (callback) callback(reply);
    });
}

Json::Value ActivityKesuData::checkTaskRedPoint() const {
    Json::Value result;
    result["redActList"] = community::claimableActivities(js::getArray(activityMessage, "actList"));
    return result;
}

// Keeps the difference between server and device time. Server 1000 against device 940 stores 60,
// so when the device reads 950 getNowTime gives 1010. The subtraction is unsigned because it then
// wraps, where a signed one could overflow.
void ActivityKesuData::setNowTime(int serverNow) {
    serverTimeOffset =
        static_cast<int32_t>(static_cast<uint32_t>(serverNow) - static_cast<uint32_t>(std::time(nullptr)));
}

int ActivityKesuData::getNowTime() const {
    return static_cast<int>(std::time(nullptr)) + serverTimeOffset;
}

int ActivityKesuData::calcTimeFromDay(int startTime, int day) {
    return ActivityTaskData::calcTimeFromDay(startTime, day);
}

int ActivityKesuData::calcNowDay(int beginTime, int nowTime) {
    return ActivityTaskData::calcNowDay(beginTime, nowTime);
}

// Static, so a claim's goods can be granted after the asking object has gone. The claim passes 0
// as getNum and the amount as surplusNum.
void ActivityKesuData::checkItem(const GoldMall* record, int getNum, int surplusNum, int itemID) {
    owed_receipts::send(GoodsReceipt{.goods = record,
                                     .getNum = getNum,
                                     .surplusNum = surplusNum,
                                     .itemId = itemID,
                                     .recordsTask = true,
                                     .grant = {.buysRounds = true}});
}
