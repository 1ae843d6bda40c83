#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

/// The daily tasks: activities of "day_tasks", which begin for an account on the day that it first lists them. The game
/// counts most of the progress and uploads it ("/updatetaskprogress", features/Progress.cpp); the purchases in the mall
/// and the money paid are counted here, as are what may be claimed, the score and the rewards.
namespace service {
namespace {

enum TaskState { kOpen = 0, kClaimable = 1, kClaimed = 2 };
constexpr int kBoughtWithGold = 2, kBoughtWithMoney = 3, kBoughtInTheMall = 9, kMoneyPaid = 10;
/// The condition's goods of a task that any goods meet.
constexpr int kAnyGoods = -1;

int64_t dayStart(int64_t now) {
    return chinaDayStart(chinaDayOf(now));
}

/// What the account has done in one activity.
RecordEntry activityRecordOf(Call& call, int64_t actID) {
    RecordEntry record = recordToChange(call.account(), kDayTasks)[std::to_string(actID)];
    if (!record->contains("since"))
        record = {{"since", dayStart(call.now())}, {"tasks", Json::array()}, {"scores", Json::array()}};
    // What the account had bought in the mall as the activity began, so that only later purchases count.
    if (!record->contains("mallBefore")) record["mallBefore"] = recordOf(call.account(), kMallBought);
    return record;
}

/// Counts the purchases of the money tasks' goods as the activity begins, and a task as done once one more is paid.
void notePaidTasks(Call& call, const Json& activity, const RecordEntry& record) {
    for (const Json& task : activity.value("tasks", Json::array())) {
        if (task.value("dayTaskType", 0) != kBoughtWithMoney) continue;
        const Json conditions = task.value("condition", Json::array());
        const int goldId = conditions.empty() ? 0 : conditions[0].value("cid", 0);
        RecordEntry before = record["paidBefore"][std::to_string(goldId)];
        if (!before->is_number()) before = purchasesOf(call.account(), goldId);
    }
}

bool holds(const Json& list, int64_t value) {
    return std::find(list.begin(), list.end(), Json(value)) != list.end();
}

int64_t scoreOf(const Json& activity, const Json& record) {
    int64_t score = 0;
    for (const Json& task : activity.value("tasks", Json::array()))
        if (holds(record.at("tasks"), task.value("dayTaskID", 0))) score += task.value("dayTaskScore", 0);
    return score;
}

/// The money that the account's orders paid from the day on which the activity began for it, in fen.
int64_t fenPaidSince(Call& call, const Json& record) {
    int64_t fen = 0;
    for (const auto& [day, paid] :
         fenPaidByDay(call.store, call.token(), record.at("since").get<int64_t>(), std::numeric_limits<int64_t>::max()))
        fen += paid;
    return fen;
}

/// The pieces bought with gold in the mall since the activity began for the account: of the goods with that gold id,
/// or of any goods.
int64_t mallPiecesSince(Call& call, const Json& record, int goldId) {
    const Json& bought = recordOf(call.account(), kMallBought);
    const Json before = record.value("mallBefore", Json::object());
    int64_t pieces = 0;
    for (const auto& [id, count] : bought.items()) {
        if (!count.is_number_integer() || (goldId != kAnyGoods && id != std::to_string(goldId))) continue;
        pieces += count.get<int64_t>() - before.value(id, int64_t{0});
    }
    return pieces;
}

/// The counters of a task, one for each condition: a task of type 9 counts the pieces bought in the mall and one of
/// type 10 the money paid, in fen as its target is, both from the service's own records; the others count what the
/// game uploaded.
Json progressOf(Call& call, int64_t actID, const Json& task, const Json& record) {
    Json counters = Json::array();
    const Json& uploaded = listRecordOf(call.account(), kTaskProgress);
    for (const Json& condition : task.value("condition", Json::array())) {
        if (task.value("dayTaskType", 0) == kBoughtInTheMall) {
            counters.push_back({{"num", mallPiecesSince(call, record, condition.value("cid", kAnyGoods))}});
            continue;
        }
        if (task.value("dayTaskType", 0) == kMoneyPaid) {
            counters.push_back({{"num", fenPaidSince(call, record)}});
            continue;
        }
        int64_t num = 0;
        for (const Json& entry : uploaded) {
            if (!entry.is_object() || entry.value("actID", 0) != actID ||
                entry.value("taskID", 0) != task.value("dayTaskID", 0))
                continue;
            for (const Json& counter : entry.value("tpList", Json::array()))
                if (counter.is_object() && counter.value("cid", 0) == condition.value("cid", 0))
                    num = counter.value("num", int64_t{0});
        }
        counters.push_back({{"num", num}});
    }
    return counters;
}

/// A task of type 3 is done once its goods of the payment catalogue have been paid for since the activity began.
bool paidFor(Call& call, const Json& task, const Json& record) {
    if (task.value("dayTaskType", 0) != kBoughtWithMoney) return false;
    const Json conditions = task.value("condition", Json::array());
    const int goldId = conditions.empty() ? 0 : conditions[0].value("cid", 0);
    return purchasesOf(call.account(), goldId) >
           record.value("paidBefore", Json::object()).value(std::to_string(goldId), 0);
}

int stateOf(Call& call, int64_t actID, const Json& task, const Json& record) {
    if (holds(record.at("tasks"), task.value("dayTaskID", 0))) return kClaimed;
    const Json counters = progressOf(call, actID, task, record);
    const Json conditions = task.value("condition", Json::array());
    for (size_t i = 0; i < conditions.size(); ++i)
        if (counters[i].value("num", int64_t{0}) < conditions[i].value("num", int64_t{1})) return kOpen;
    return kClaimable;
}

Json taskListOf(Call& call, const Json& activity, const Json& record) {
    const int64_t actID = activity.value("dayTaskActivityID", 0);
    Json tasks = Json::array();
    for (Json task : activity.value("tasks", Json::array())) {
        task["taskProgress"] = progressOf(call, actID, task, record);
        task["userStatus"] = stateOf(call, actID, task, record);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

Json scoreListOf(const Json& activity, const Json& record) {
    const int64_t score = scoreOf(activity, record);
    Json tiers = Json::array();
    for (Json tier : activity.value("scores", Json::array())) {
        const int64_t needed = tier.value("dayTaskScore", 0);
        tier["userStatus"] = holds(record.at("scores"), needed) ? kClaimed : score >= needed ? kClaimable : kOpen;
        tiers.push_back(std::move(tier));
    }
    return tiers;
}

Json listed(Call& call, const Json& activity) {
    const int64_t actID = activity.value("dayTaskActivityID", 0);
    RecordEntry kept = activityRecordOf(call, actID);
    notePaidTasks(call, activity, kept);
    for (const Json& task : activity.value("tasks", Json::array()))
        if (!holds(kept->at("tasks"), task.value("dayTaskID", 0)) && paidFor(call, task, kept))
            kept["tasks"].push_back(task.value("dayTaskID", 0));
    const Json& record = kept;
    const int64_t begin = record.at("since");
    Json entry;
    for (const char* key : {"dayTaskActivityID", "dayTaskType", "actIndex", "actNameShowIcon", "actNameSelIcon",
                            "dayTaskBGIMG", "dayTaskLHIMG", "dayTaskTitleIMG", "dayTaskDKIMG", "dayNumList", "tipList"})
        entry[key] = activity.value(key, Json());
    entry["dayTaskBeginTime"] = begin;
    entry["dayTaskEndTime"] = begin + activity.value("days", 1) * kSecondsPerDay - 1;
    entry["nowTime"] = call.now();
    entry["userScore"] = scoreOf(activity, record);
    entry["userScoreList"] = scoreListOf(activity, record);
    entry["userTaskList"] = taskListOf(call, activity, record);
    return entry;
}

bool isRunning(Call& call, const Json& activity) {
    const Json& record = activityRecordOf(call, activity.value("dayTaskActivityID", 0));
    return call.now() < record.at("since").get<int64_t>() + activity.value("days", 1) * kSecondsPerDay;
}

Reply activityList(Call& call) {
    const int64_t wanted = call.number("actID");
    call.checkSignedCode(fmt::format("&actID={}", wanted));
    Json normal = Json::array(), newcomers = Json::array();
    for (const Json& activity : table(call, "day_tasks")) {
        if (wanted != -1 && activity.value("dayTaskActivityID", 0) != wanted) continue;
        if (!isRunning(call, activity)) continue;
        (activity.value("dayTaskType", 1) == 2 ? newcomers : normal).push_back(listed(call, activity));
    }
    return Json{{"status", 1}, {"message", {{"actList", normal}, {"newuserList", newcomers}}}};
}

Json refused(const std::string& text) {
    return Json{{"status", 0}, {"message", {{"err_msg", text}}}};
}

/// Owes the goods of a reward, which the game then fetches with goods receipts; special goods are counted here.
void grant(Account account, const Json& rewards) {
    for (const Json& reward : rewards) {
        const int gid = reward.value("gid", 0), num = reward.value("num", 0);
        if (GoldId::isCountedReward(gid))
            addSpecialGoods(account, gid, num);
        else
            oweGoods(account, gid, num);
    }
}

const Json* activityOf(const Json& activities, int64_t actID) {
    for (const Json& activity : activities)
        if (activity.value("dayTaskActivityID", 0) == actID) return &activity;
    return nullptr;
}

/// What a claim or a purchase names: a running activity by "actID", and the row of its `list` whose `key` is the
/// call's `field`; the signed code covers both numbers. Null members where the activity has ended or the row is not.
struct Named {
    Json activity;
    Json row;
    int64_t actID = 0, value = 0;
};

Named named(Call& call, const char* field, const char* list, const char* key) {
    const int64_t actID = call.number("actID"), value = call.number(field);
    call.checkSignedCode(fmt::format("&actID={}&{}={}", actID, field, value));
    const Json activities = table(call, "day_tasks");
    const Json* activity = activityOf(activities, actID);
    if (!activity || !isRunning(call, *activity)) return {.actID = actID, .value = value};
    return {*activity, findRow(activity->value(list, Json::array()), key, value), actID, value};
}

/// Grants the row's rewards and tells of them with the ledger, which the routes name "saveinfo" or "saveInfo".
Json rewarded(Call& call, const char* ledgerKey, const Named& named, const Json& record) {
    const Json rewards = named.row.value("rewardList", Json::array());
    grant(call.account(), rewards);
    return Json{{"status", 1},
                {"message",
                 {{ledgerKey, ledgerOf(call)},
                  {"rewardList", rewards},
                  {"userScoreList", scoreListOf(named.activity, record)}}}};
}

Reply claimScore(Call& call) {
    const Named tier = named(call, "score", "scores", "dayTaskScore");
    if (tier.activity.is_null()) return refused("This activity has ended.");
    if (tier.row.is_null()) return refused("There is no such reward.");
    RecordEntry record = activityRecordOf(call, tier.actID);
    if (holds(record->at("scores"), tier.value)) return refused("This reward has been claimed already.");
    if (scoreOf(tier.activity, record) < tier.value) return refused("The score is not reached yet.");
    record["scores"].push_back(tier.value);
    return rewarded(call, "saveinfo", tier, record);
}

Reply claimTask(Call& call) {
    const Named task = named(call, "taskID", "tasks", "dayTaskID");
    if (task.activity.is_null()) return refused("This activity has ended.");
    if (task.row.is_null()) return refused("There is no such task.");
    RecordEntry record = activityRecordOf(call, task.actID);
    const int state = stateOf(call, task.actID, task.row, record);
    if (state == kClaimed) return refused("This reward has been claimed already.");
    if (state != kClaimable) return refused("The task is not done yet.");
    record["tasks"].push_back(task.value);
    Json reply = rewarded(call, "saveInfo", task, record);
    reply["message"]["userTaskList"] = taskListOf(call, task.activity, record);
    return reply;
}

/// A task of type 2 is bought with gold at the price of its condition; buying counts as doing it.
Reply buyTask(Call& call) {
    const Named task = named(call, "taskID", "tasks", "dayTaskID");
    if (task.activity.is_null()) return refused("This activity has ended.");
    if (task.row.is_null() || task.row.value("dayTaskType", 0) != kBoughtWithGold)
        return refused("This task is not for sale.");
    RecordEntry record = activityRecordOf(call, task.actID);
    if (holds(record->at("tasks"), task.value)) return refused("This task has been bought already.");
    const Json conditions = task.row.value("condition", Json::array());
    const int64_t price = conditions.empty() ? 0 : conditions[0].value("num", int64_t{0});
    Account account = call.account();
    if (price < 0 || goldOf(account) < price) return refused("Not enough gold.");
    addGold(account, -price);
    record["tasks"].push_back(task.value);
    return rewarded(call, "saveinfo", task, record);
}

Reply recordLogin(Call& call) {
    call.checkSignedCode();
    setNumberRecord(call.account(), kDayTaskLogin, dayStart(call.now()));
    return Json{{"status", 1}, {"message", Json::object()}};
}

}  // namespace

void addDailyTasks(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getuserdaytaskactivitylist", activityList);
    routes.addSigned(RouteKind::GamesOwn, "/getuserdaytaskactivitylistback", activityList);
    routes.addSigned(RouteKind::OwedGrant, "/updateuserdaytaskscorereward", readsRecords(claimScore, refused));
    routes.addSigned(RouteKind::OwedGrant, "/updateuserdaytasklistreward", readsRecords(claimTask, refused));
    routes.addSigned(RouteKind::Players, "/completedaytaskgoldgift", readsRecords(buyTask, refused));
    routes.addSigned(RouteKind::GamesOwn, "/userlogin", recordLogin);
}

}  // namespace service
