#include "ui/activities/screen/RechargeActivityRequests.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "pay/QvAccountBuy.h"
#include "ui/activities/ActivityViewImplement.h"

namespace recharge_activity {
namespace {

/// The code of the service's yes to a read.
constexpr int kListed = 1;

constexpr const char* kPayTag = "Post_Exchange_Gift";

/// Every form of the recharge activities begins so; the platform comes after a claim's own first field.
FormPost form(Endpoint endpoint, const char* tag) {
    FormPost post(endpoint, tag);
    post.add("gamePackage", online::packageName()).add("gameToken", qvData->playerToken);
    return post;
}

FormPost& addPlatform(FormPost& post) {
    return post.add("platForm", qvData->getPlatform());
}

}  // namespace

void getPayActivityList(Callback done) {
    FormPost post = form(Endpoint::GetUserPayActivityList, kPayTag);
    addPlatform(post).sendWhateverStatus(std::move(done));
}

void getPaySumMoney(int activityId, Callback done) {
    FormPost post = form(Endpoint::GetUserActSumMoney, kPayTag);
    addPlatform(post).add("actID", activityId).sendWhateverStatus(std::move(done));
}

void claimPayGift(int activityId, int sumMoney, Callback done) {
    FormPost post = form(Endpoint::UpdateUserPayActivityGifts, kPayTag);
    addPlatform(post.add("summoney", sumMoney)).add("actID", activityId).sendWhateverStatus(std::move(done));
}

void getDayPayActivityList(Callback done) {
    FormPost post = form(Endpoint::GetUserDayPayActivityList, "Post_Get_User_Day_Pay_Activity_List");
    addPlatform(post).sendWhateverStatus(std::move(done));
}

void getDayPaySumMoneyAndDays(int activityId, Callback done) {
    FormPost post = form(Endpoint::GetUserActDayNumAndSumMoney, "Post_Ger_User_Day_Pay_Act_Sum_Money_And_Sum_Day");
    addPlatform(post).add("actID", activityId).sendWhateverStatus(std::move(done));
}

void claimDayPayGift(int activityId, int sumMoney, int curDay, Callback done) {
    FormPost post = form(Endpoint::UpdateUserDayPayGifts, "Post_Update_User_Day_Pay_Activity_Gifts");
    addPlatform(post.add("summoney", sumMoney))
        .add("actID", activityId)
        .add("curDay", curDay)
        .sendWhateverStatus(std::move(done));
}

void claimDayNumGift(int activityId, int sumDay, Callback done) {
    FormPost post = form(Endpoint::UpdateUserDayNumGifts, "Post_Update_User_Day_Pay_Day_Num_Activity_Gifts");
    addPlatform(post.add("sumDay", sumDay)).add("actID", activityId).sendWhateverStatus(std::move(done));
}

void getVipInfo(Callback done) {
    FormPost post = form(Endpoint::GetUserVipInfo, kPayTag);
    addPlatform(post).sendWhateverStatus(std::move(done));
}

void claimVipReward(int level, Callback done) {
    FormPost post = form(Endpoint::GetVipReward, kPayTag);
    addPlatform(post).add("level", level).sendWhateverStatus(std::move(done));
}

int vipThreshold(int level) {
    const int rows = qvData->vipLevel.size();
    if (rows == 0) return 0;
    return qvData->vipLevel[std::clamp(level, 0, rows - 1)].goldNum;
}

bool listsLevel(const Json::Value& levels, int level) {
    if (!levels.isArray()) return false;
    for (const Json::Value& each : levels)
        if (each.isInt() && each.asInt() == level) return true;
    return false;
}

bool answered(const FormReply& reply) {
    if (reply.transferred && reply.parsed && reply.json.isObject() && reply.code() == kListed) return true;
    online::sayNotGranted(reply);
    return false;
}

bool refusedClaim(const FormReply& reply) {
    return online::refusedByTheService(reply) && reply.code() != kListed;
}

Callback withStatusSteps(Callback handle) {
    return [handle = std::move(handle)](const FormReply& reply) {
        if (reply.status() == HttpManager::kLoggedInElsewhere) return online::showAndQuit(LL("yididenglu"));
        if (reply.status() != HttpManager::kSilent) handle(reply);
    };
}

const Json::Value* dayGiftRecord(const Json::Value& records, int activityId, const char* valueKey, int value) {
    for (const Json::Value& record : records)
        if (js::getInt(record, "dayPayActivityID") == activityId && js::getInt(record, valueKey) == value)
            return &record;
    return nullptr;
}

std::string rewardIdKey(int column) {
    return fmt::format("rewardID_{}ST", column);
}

std::string rewardNumKey(int column) {
    return fmt::format("rewardNum_{}ST", column);
}

void takeLedger(const Json::Value& reply, const char* key) {
    if (qvData->accountBuy) qvData->accountBuy->takeLedger(js::member(reply, key));
}

std::optional<int> ledgerGold(const Json::Value& reply, const char* key) {
    const Json::Value& gold = js::member(js::member(reply, key), "gold_num");
    if (!gold.isNumeric()) return std::nullopt;
    return js::asInt(gold);
}

void receiveMallReward(const GoldMall& row, int count) {
    ActivityViewImplement::checkItem(&row, 0, count, row.gold_id, LL("leichonghuodong"));
}

void grantRewards(const Json::Value& gift, int columns, const std::function<void(const GoldMall&, int)>& receipt) {
    for (int column = 1; column <= columns; ++column) {
        const int id = js::getInt(gift, rewardIdKey(column));
        const int count = js::getInt(gift, rewardNumKey(column));
        if (id == kNoReward) return;
        grantReward(id, count, receipt);
    }
}

}  // namespace recharge_activity
