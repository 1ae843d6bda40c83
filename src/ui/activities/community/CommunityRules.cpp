#include "ui/activities/community/CommunityRules.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "pay/QvAccountBuy.h"

namespace community {
namespace {

constexpr int kClaimed = 1;
constexpr int kEndOfRewards = -1;

bool post(const char* path, nlohmann::json body, const std::string& checkText, Granted granted, Otherwise otherwise,
          bool attended = true) {
    const auto onAnswer = [granted = std::move(granted), otherwise = std::move(otherwise)](const ServiceReply& reply) {
        Json::Value read;
        if (reply.code() > 0 && js::parse(js::dump(reply.body()), read)) {
            if (granted) granted(read);
            return;
        }
        online::sayNotGranted(reply);
        if (otherwise) otherwise();
    };
    if (!attended)
        return HttpManager::getInstance()->postJsonUnattended(online::apiAddress(path), std::move(body), onAnswer);
    return HttpManager::getInstance()->postJsonNew(online::apiAddress(path), std::move(body), onAnswer, checkText);
}

}  // namespace

std::vector<TierState> tierStates(const Json::Value& tiers, int points) {
    std::vector<TierState> states;
    bool beyond = false;
    for (const Json::Value& tier : tiers) {
        if (beyond) {
            states.push_back(TierState::Beyond);
        } else if (js::getInt(tier, "userStatus") == kClaimed) {
            states.push_back(TierState::Claimed);
        } else if (points < js::getInt(tier, "pgNum")) {
            states.push_back(TierState::NextTarget);
            beyond = true;
        } else {
            states.push_back(TierState::Claimable);
        }
    }
    return states;
}

float thresholdFontSize(int threshold) {
    return threshold < 10 ? 54 : threshold < 100 ? 44 : threshold < 1000 ? 34 : 24;
}

Json::Value claimableActivities(const Json::Value& activities) {
    Json::Value ids(Json::arrayValue);
    for (const Json::Value& activity : activities) {
        const int points = js::getInt(activity, "pgNum");
        const Json::Value id = js::getInt(activity, "kqShequActivityID");
        for (const Json::Value& tier : js::getArray(activity, "userRewardList")) {
            if (points < js::getInt(tier, "pgNum") || js::getInt(tier, "userStatus") == kClaimed) continue;
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.append(id);
        }
    }
    return ids;
}

Json::Value sortedBy(const Json::Value& list, const char* key) {
    std::vector<Json::Value> rows;
    for (const Json::Value& row : list) rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [key](const Json::Value& a, const Json::Value& b) {
        return js::getInt(a, key) < js::getInt(b, key);
    });
    Json::Value sorted(Json::arrayValue);
    for (Json::Value& row : rows) sorted.append(std::move(row));
    return sorted;
}

namespace {

std::string picture(const char* folder, const Json::Value& record, const char* key) {
    const std::string name = js::getString(record, key);
    return name.empty() || !isPlainName(name) ? std::string() : folder + name;
}

}  // namespace

std::string tierPicture(const Json::Value& tier) {
    return picture("img/taskKqItem/", tier, "pgNumImg");
}

std::string activityPicture(const Json::Value& activity, const char* key) {
    return picture("img/taskKqBg/", activity, key);
}

bool requestActivities(Granted granted, Otherwise otherwise, bool attended) {
    if (modConst->OPEN_SHEQU_HUODONG == 0) return false;
    return post("/getuserkqshequactivitylist", nlohmann::json::object(), "", std::move(granted), std::move(otherwise),
                attended);
}

bool claimTier(int actID, int pgNum, Granted granted, Otherwise otherwise) {
    return post("/updateUserPGNumReward", {{"actID", actID}, {"pgNum", pgNum}},
                fmt::format("&actID={}&pgNum={}", actID, pgNum), std::move(granted), std::move(otherwise));
}

bool grantClaim(const Json::Value& message, const std::function<void(const GoldMall& row, int num)>& receipt) {
    const Json::Value& ledger = js::member(message, "saveinfo");
    if (ledger.isObject() && qvData->accountBuy) {
        QvAccountBuy checked = *qvData->accountBuy;
        if (checked.ParseJson(ledger, true)) qvData->accountBuy->ParseJson(ledger, true);
    }
    for (const Json::Value& reward : js::getArray(message, "rewardList")) {
        const int gid = js::getInt(reward, "gid"), num = js::getInt(reward, "num");
        if (gid == kEndOfRewards) return false;
        grantReward(gid, num, receipt);
    }
    return true;
}

}  // namespace community
