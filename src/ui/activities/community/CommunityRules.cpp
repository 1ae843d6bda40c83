/*
 * Judges reward tiers against a player's points, and carries requests to the service and their
 * results back. The functions on lists, tiers and pictures work from their arguments alone. The
 * senders turn a reply into the older library's Json::Value before handing it on, and grantClaim
 * then applies a claim's message to the ledger in qvData and to the goods. No state is kept here,
 * so a screen has to hold the lists it has read.
 */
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

/// Hands the service's yes to `granted`; tells the player of every other answer, then runs `otherwise`.
HttpManager::JsonCallback toldAnswer(Granted granted, Otherwise otherwise) {
    return [granted = std::move(granted), otherwise = std::move(otherwise)](const ServiceReply& reply) {
        Json::Value read;
        // A positive code is not enough: a body that cannot be read back as Json::Value is treated
        // as a refusal. An empty `granted` still counts as a yes, so `otherwise` does not run.
        if (reply.code() > 0 && js::parse(js::dump(reply.body()), read)) {
            if (granted) granted(read);
            return;
        }
        online::sayNotGranted(reply);
        if (otherwise) otherwise();
    };
}

}  // namespace

std::vector<TierState> tierStates(const Json::Value& tiers, int points) {
    std::vector<TierState> states;
    bool beyond = false;
    for (const Json::Value& tier : tiers) {
        // Everything past the first unreached tier is Beyond, so the list must arrive with rising
        // thresholds; it is not sorted here. With 30 points, thresholds 10 (claimed), 20, 50 and
        // 100 give Claimed, Claimable, NextTarget and Beyond. The claimed test comes before the
        // points test, so a claimed tier keeps its state even if the points are below it.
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
    // The steps follow the digit count: 9 gives 54, 10 gives 44, 100 gives 34, and 1000 or more
    // gives 24.
    return threshold < 10 ? 54 : threshold < 100 ? 44 : threshold < 1000 ? 34 : 24;
}

Json::Value claimableActivities(const Json::Value& activities) {
    Json::Value ids(Json::arrayValue);
    for (const Json::Value& activity : activities) {
        const int points = js::getInt(activity, "pgNum");
        const Json::Value id = js::getInt(activity, "kqShequActivityID");
        for (const Json::Value& tier : js::getArray(activity, "userRewardList")) {
            // Each tier is judged alone, so unlike tierStates the listed order has no effect on
            // the result.
            if (points < js::getInt(tier, "pgNum") || js::getInt(tier, "userStatus") == kClaimed) continue;
            // An activity with several tiers to claim would otherwise be added once for each of
            // them.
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
    // With the switch at 0 neither callback runs, so the caller has to act on the false result
    // itself.
    if (modConst->OPEN_SHEQU_HUODONG == 0) return false;
    HttpManager& http = *HttpManager::getInstance();
    const std::string address = online::apiAddress("/getuserkqshequactivitylist");
    HttpManager::JsonCallback told = toldAnswer(std::move(granted), std::move(otherwise));
    if (!attended) return http.postJsonUnattended(address, nlohmann::json::object(), std::move(told));
    return http.postJsonNew(address, nlohmann::json::object(), std::move(told));
}

bool readActivitiesQuietly(Granted granted) {
    if (modConst->OPEN_SHEQU_HUODONG == 0) return false;
    const auto onAnswer = [granted = std::move(granted)](const ServiceReply& reply) {
        Json::Value read;
        if (reply.code() > 0 && js::parse(js::dump(reply.body()), read) && granted) granted(read);
    };
    return HttpManager::getInstance()->postJsonUnattended(online::apiAddress("/getuserkqshequactivitylist"),
                                                          nlohmann::json::object(), onAnswer);
}

bool claimTier(int actID, int pgNum, Granted granted, Otherwise otherwise) {
    // The two values go out twice, as JSON and as text: activity 7 with threshold 50 adds
    // "&actID=7&pgNum=50".
    return HttpManager::getInstance()->postJsonNew(
        online::apiAddress("/updateUserPGNumReward"), {{"actID", actID}, {"pgNum", pgNum}},
        toldAnswer(std::move(granted), std::move(otherwise)), fmt::format("&actID={}&pgNum={}", actID, pgNum));
}

bool grantClaim(const Json::Value& message, const std::function<void(const GoldMall& row, int num)>& receipt) {
    const Json::Value& ledger = js::member(message, "saveinfo");
    if (ledger.isObject() && qvData->accountBuy) {
        // The ledger is tried on a copy first, so one that ParseJson refuses never touches the
        // live account. The goods below are granted either way.
        QvAccountBuy checked = *qvData->accountBuy;
        if (checked.ParseJson(ledger, true)) qvData->accountBuy->ParseJson(ledger, true);
    }
    for (const Json::Value& reward : js::getArray(message, "rewardList")) {
        const int gid = js::getInt(reward, "gid"), num = js::getInt(reward, "num");
        // Goods ids 5, -1, 8 grant 5 and return false; 8 is not looked at.
        if (gid == kEndOfRewards) return false;
        grantReward(gid, num, receipt);
    }
    return true;
}

}  // namespace community
