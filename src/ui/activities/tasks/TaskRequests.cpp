// ActivityTaskData: the daily tasks' requests to the service and the handling of their replies.

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "net/HttpManager.h"
#include "net/PaymentReports.h"
#include "net/data/TaskFile.h"
#include "pay/QvAccountBuy.h"
#include "state/History.h"
#include "ui/activities/ActivityTaskData.h"

namespace {

constexpr int kEndOfRewards = -1;  ///< A goods id that ends a reward list.
constexpr int kTaskClaimed = 2;    ///< The "userStatus" of a task whose reward has been had.

using Callback = std::function<void(Json::Value&)>;

/// What the player is told of a daily-task request that came to no yes.
enum class Telling {
    /// Whatever ended it, in the service's words where it refused in words, else the network's: the claims, the
    /// purchase, the list of the screen that he opened, and the reports whose failure he hears of (the progress, the
    /// day of a login, the list read for a loaded save).
    Everything,
    /// The service's refusal alone: the list that the bar and the title read of the game's own accord, whose failure
    /// leaves what an earlier list left.
    RefusalsOnly,
    /// The crate bought with yuanbao, by the one rule of such purchases: any answer that is not the service's word,
    /// none
    /// too, as a purchase that may have gone through, with the purse, the task list and what the crate brings read
    /// again as the service holds them.
    Purchase,
};

void sayNotGranted(const ServiceReply& reply, Telling telling, const std::function<void()>& reread = {}) {
    if (telling == Telling::Purchase) return online::sayOwingPurchaseUnheard(reply, LL("goumaishibai"), reread);
    if (telling == Telling::Everything || online::refusedByTheService(reply)) online::sayNotGranted(reply);
}

void reportUnreadable(const char* where) {
    analytics::post("load_save_error", {{"err_loc", where}});
}

/// The signed post of every daily-task request; `onSuccess` gets the re-read reply, and `failed` hears of every other
/// end, a reply that the service asks to drop included, which tells nothing but must not leave the screen's taps held.
template <class OnSuccess>
void post(const char* path, nlohmann::json body, const std::string& checkText, Telling telling, const char* unreadable,
          std::function<void()> failed, OnSuccess onSuccess, std::function<void()> reread = {}) {
    const auto onReply = [=](const ServiceReply& raw) mutable {
        Json::Value reply;
        if (raw.code() <= 0) {
            sayNotGranted(raw, telling, reread);
        } else if (!js::parse(js::dump(raw.body()), reply)) {
            if (unreadable) reportUnreadable(unreadable);
        } else if (onSuccess(reply)) {
            return;
        }
        if (failed) failed();
    };
    const auto withheld = [failed] {
        if (failed) failed();
    };
    const HttpManager::Posting posting =
        telling == Telling::Purchase ? HttpManager::Posting::Purchase : HttpManager::Posting::Plain;
    if (!HttpManager::getInstance()->postJsonNew(online::apiAddress(path), std::move(body), onReply, checkText,
                                                 withheld, posting) &&
        failed)
        failed();
}

bool rewardsOfTasksHold(const Json::Value& activities, int gid) {
    for (const Json::Value& activity : activities)
        for (const Json::Value& task : js::getArray(activity, "userTaskList"))
            for (const Json::Value& reward : js::getArray(task, "rewardList"))
                if (js::getInt(reward, "gid", kEndOfRewards - 1) == gid) return true;
    return false;
}

}  // namespace

std::function<void()> ActivityTaskData::failureHook() const {
    return [alive = lifetime.watch(), this] {
        if (alive && onFailure) onFailure();
    };
}

void ActivityTaskData::getActivityDataFromServer(int actID, const std::function<void(Json::Value&)>& onLoaded) {
    if (modConst->OPEN_NEWTASKS == 0) return;
    // A screen that waits on the list hears of its failure (`onFailure`), and so does the player; the bar's and the
    // title's reads keep their buttons and the task file as the last list left them.
    const Telling telling = onFailure ? Telling::Everything : Telling::RefusalsOnly;
    // A task paid while the service could not be reached is reported again first: the list then shows it done, and
    // does not offer it for a second payment.
    payment_reports::resend([alive = lifetime.watch(), this, actID, onLoaded, telling] {
        if (!alive) return;
        post("/getuserdaytaskactivitylist", {{"actID", actID}}, fmt::format("&actID={}", actID), telling, nullptr,
             failureHook(), [alive, this, onLoaded](Json::Value& reply) {
                 Json::Value& message = reply["message"];
                 if (alive) {
                     activityMessage = message;
                     actList = js::member(message, "actList");
                     newuserList = js::member(message, "newuserList");
                 }
                 keepActivities(js::member(message, "actList"), alive);
                 keepActivities(js::member(message, "newuserList"), alive);
                 if (alive && onLoaded) onLoaded(message);
                 return true;
             });
    });
}

void ActivityTaskData::getActivityDataFromServerByLogin(int actID, const std::function<void(Json::Value&)>& onLoaded) {
    if (modConst->OPEN_NEWTASKS == 0) return;
    post("/getuserdaytaskactivitylistback", {{"actID", actID}}, fmt::format("&actID={}", actID), Telling::Everything,
         "getActivityDataFromServerByLogin response err", failureHook(),
         [alive = lifetime.watch(), this, onLoaded](Json::Value& reply) {
             Json::Value& message = reply["message"];
             keepActivities(js::member(message, "actList"), alive);
             keepActivities(js::member(message, "newuserList"), alive);
             if (alive && onLoaded) onLoaded(message);
             return true;
         });
}

void ActivityTaskData::getScoreRewardFromServer(int actID, int score,
                                                const std::function<void(Json::Value&)>& onClaimed) {
    post("/updateuserdaytaskscorereward", {{"actID", actID}, {"score", score}},
         fmt::format("&actID={}&score={}", actID, score), Telling::Everything, nullptr, failureHook(),
         [alive = lifetime.watch(), this, actID, onClaimed](Json::Value& reply) {
             return onRewardReply(reply, alive, {actID, "saveinfo", "userScoreList"}, onClaimed);
         });
}

void ActivityTaskData::getTaskRewardFromServer(int actID, int taskID,
                                               const std::function<void(Json::Value&)>& onClaimed) {
    post("/updateuserdaytasklistreward", {{"actID", actID}, {"taskID", taskID}},
         fmt::format("&actID={}&taskID={}", actID, taskID), Telling::Everything, nullptr, failureHook(),
         [alive = lifetime.watch(), this, actID, onClaimed](Json::Value& reply) {
             return onRewardReply(reply, alive, {actID, "saveInfo", "userTaskList"}, onClaimed);
         });
}

void ActivityTaskData::yuanbaoBuyToServer(int actID, int taskID, const std::function<void(Json::Value&)>& onBought,
                                          std::function<void()> unheard) {
    post(
        "/completedaytaskgoldgift", {{"actID", actID}, {"taskID", taskID}},
        fmt::format("&actID={}&taskID={}", actID, taskID), Telling::Purchase, nullptr, failureHook(),
        [alive = lifetime.watch(), this, actID, taskID, onBought](Json::Value& reply) {
            if (alive) taskRewardGranted = false;
            // The service took the gold; the bars show what it holds now.
            history->getGoldNum();
            return onRewardReply(reply, alive, {actID, "saveinfo", nullptr, taskID}, onBought);
        },
        std::move(unheard));
}

void ActivityTaskData::updateTaskDataToServer(const Json::Value& taskInfoList) {
    // The body carries the compact text, the signature the styled one, as the service reads them.
    post("/updatetaskprogress", {{"taskInfoList", js::dump(taskInfoList) + "\n"}},
         "&taskInfoList=" + taskInfoList.toStyledString(), Telling::Everything, nullptr, {},
         [](Json::Value&) { return true; });
}

void ActivityTaskData::updateLoginToServer() {
    // The day of a login, which the tasks count, goes of the game's own accord as a game starts or loads: nobody
    // waits on it, so it holds none of the player's taps.
    HttpManager::getInstance()->postJsonUnattended(online::apiAddress("/userlogin"), nlohmann::json::object(),
                                                   [](const ServiceReply& reply) {
                                                       if (reply.code() <= 0) sayNotGranted(reply, Telling::Everything);
                                                   });
}

void ActivityTaskData::checkItem(const GoldMall* record, int getNum, int surplusNum, int itemID) {
    GoodsReceipt{.goods = record, .getNum = getNum, .surplusNum = surplusNum, .itemId = itemID, .recordsTask = true}
        .send();
}

void ActivityTaskData::keepActivities(const Json::Value& activities, const Lifetime::Watch& alive) {
    if (!activities.isArray() || activities.empty()) return;
    if (alive) setNowTime(js::getInt(activities[0], "nowTime"));
    // The task file is the game's, so new activities go into it even when the asker has gone.
    const ActivityTaskData files;
    for (const Json::Value& entry : activities)
        if (!files.checkActivityIsExistFromTaskTxt(js::getInt(entry, "dayTaskActivityID")))
            files.writeActivityIsExistToTaskTxt(entry);
}

bool ActivityTaskData::onRewardReply(Json::Value& reply, const Lifetime::Watch& alive, const Claim& claim,
                                     const std::function<void(Json::Value&)>& onClaimed) {
    // The ledger and the goods need no screen: they are the player's even when the asker has gone.
    Json::Value& message = reply["message"];
    if (js::has(message, claim.ledgerKey)) {
        Json::Value ledger;
        if (js::parse(js::dump(message[claim.ledgerKey]), ledger) && qvData->accountBuy)
            qvData->accountBuy->ParseJson(ledger, true);
    }
    std::vector<int> granted;
    bool complete = true;
    for (const Json::Value& reward : js::getArray(message, "rewardList")) {
        const int gid = js::getInt(reward, "gid");
        const int num = js::getInt(reward, "num");
        if (gid == kEndOfRewards) {
            complete = false;
            break;
        }
        grantReward(gid, num, [this, gid](const GoldMall& row, int count) { checkItem(&row, 0, count, gid); });
        granted.push_back(gid);
    }
    if (!alive) return true;
    for (int gid : granted)
        if (rewardsOfTasksHold(js::member(activityMessage, "actList"), gid) ||
            rewardsOfTasksHold(js::member(activityMessage, "newuserList"), gid))
            taskRewardGranted = true;
    if (!complete) return false;

    if (claim.listKey) {
        patchActivity(claim.actID, claim.listKey, js::member(message, claim.listKey), "actList", actList);
        patchActivity(claim.actID, claim.listKey, js::member(message, claim.listKey), "newuserList", newuserList);
    }
    // The service counts a task bought as done; its reply names no list, so the kept ones learn it here.
    if (claim.boughtTask != 0)
        markClaimed([&claim](const Json::Value& activity, const Json::Value& task) {
            return js::getInt(activity, "dayTaskActivityID") == claim.actID &&
                   js::getInt(task, "dayTaskID") == claim.boughtTask;
        });
    if (!taskRewardGranted) {
        Json::Value scores = js::member(message, "userScoreList");
        if (onClaimed) onClaimed(scores);
        return true;
    }
    qvData->checkVariable();
    // The progress goes up first, so that a list read after the claim counts it; the claim stands whatever the upload
    // hears, of which the player has been told, and its asker learns of it once the upload has been answered.
    qvData->updateTaskDataToServerThen(
        [reply = Json::Value(reply), forward = forwardUserScoreList(onClaimed)]() mutable { forward(reply); });
    return true;
}

void ActivityTaskData::paidFor(int goldId) {
    // As the service does: every task of the goods item, in every activity, is done by the one payment.
    markClaimed([goldId](const Json::Value&, const Json::Value& task) {
        return js::getInt(task, "dayTaskType") == taskfile::kBoughtWithMoney &&
               js::getInt(js::at(js::getArray(task, "condition"), 0), "cid") == goldId;
    });
}

void ActivityTaskData::markClaimed(
    const std::function<bool(const Json::Value& activity, const Json::Value& task)>& done) {
    const auto mark = [&done](Json::Value& activities) {
        if (!activities.isArray()) return;
        for (Json::Value& activity : activities) {
            if (!js::member(activity, "userTaskList").isArray()) continue;
            for (Json::Value& task : activity["userTaskList"])
                if (task.isObject() && done(activity, task)) task["userStatus"] = kTaskClaimed;
        }
    };
    mark(actList);
    mark(newuserList);
    for (const char* kind : {"actList", "newuserList"})
        if (activityMessage.isObject() && activityMessage.isMember(kind)) mark(activityMessage[kind]);
}

void ActivityTaskData::patchActivity(int actID, const char* listKey, const Json::Value& list, const char* kind,
                                     Json::Value& kept) {
    if (!kept.isArray()) return;
    for (Json::ArrayIndex i = 0; i < kept.size(); ++i) {
        if (js::getInt(kept[i], "dayTaskActivityID") != actID) continue;
        kept[i][listKey] = list;
        if (activityMessage.isObject() && activityMessage[kind].isArray() && i < activityMessage[kind].size())
            activityMessage[kind][i][listKey] = list;
    }
}

std::function<void(Json::Value&)> ActivityTaskData::forwardUserScoreList(
    const std::function<void(Json::Value&)>& onClaimed) {
    return [onClaimed](Json::Value& reply) {
        Json::Value scores = js::member(js::member(reply, "message"), "userScoreList");
        if (onClaimed) onClaimed(scores);
    };
}
