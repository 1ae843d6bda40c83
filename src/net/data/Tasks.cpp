// ChessData: the progress of the daily tasks.

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/data/TaskFile.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kAnything = -1;  ///< As a condition's "cid".

// Both ends count: a record from 100 to 200 runs at 100 and at 200, but not at 201.
bool isRunning(const Json::Value& record) {
    const int64_t now = engine::Clock::nowSeconds();
    return js::getInt64(record, "beginTime") <= now && now <= js::getInt64(record, "endTime");
}

/// Calls `visit(activity, task)` for the tasks that count right now.
template <class Visit>
void forEachRunningTask(Json::Value& progress, Visit visit) {
    if (!progress.isArray()) return;
    for (Json::Value& activity : progress) {
        // A task counts only while its activity runs as well. The array checks come first because
        // jsoncpp's non-const operator[] would add a null member where there is none.
        if (!isRunning(activity) || !js::member(activity, "taskList").isArray()) continue;
        for (Json::Value& task : activity["taskList"])
            if (isRunning(task) && js::member(task, "tpList").isArray()) visit(activity, task);
    }
}

/// Whether a counter moved.
bool advance(Json::Value& progress, int event, int id, int amount) {
    bool moved = false;
    forEachRunningTask(progress, [&](const Json::Value&, Json::Value& task) {
        if (js::getInt(task, "taskEvent") != event) return;
        for (Json::Value& condition : task["tpList"]) {
            const int wanted = js::getInt(condition, "cid");
            // The wildcard works from both sides: a condition with cid -1 takes every id, and an
            // id of -1 reaches every condition. Otherwise the two must be equal, so id 7 passes
            // over cid 5.
            if (!condition.isObject() || (wanted != id && wanted != kAnything && id != kAnything)) continue;
            condition["num"] = js::getInt64(condition, "num") + amount;
            moved = true;
        }
    });
    return moved;
}

/// The running tasks' counters, as they are uploaded; empty when there are none.
std::string taskInfoList(Json::Value progress) {
    Json::Value list;
    forEachRunningTask(progress, [&](const Json::Value& activity, const Json::Value& task) {
        Json::Value& entry = list.append(Json::Value());
        entry["actID"] = activity["actID"];
        entry["taskID"] = task["taskID"];
        entry["tpList"] = task["tpList"];
    });
    // An untouched list is still null and would be dumped as text, so the empty string tells the
    // callers that there is nothing to send.
    return list.empty() ? "" : js::dump(list);
}

}  // namespace

void ChessData::saveTaskProgressByType(int type, int id, int count, int value, bool) {
    // A progress file with a wrong digest reads as null here, so no counter moves and the file
    // isn't written over.
    Json::Value progress = taskfile::readProgress().value_or(Json::Value());
    bool moved = type == taskfile::kMoneySpent && advance(progress, type, kAnything, value);
    // Money spent counts twice: type 8 with id 4, count 2 and value 300 adds 300 to the conditions
    // of event 8 whatever their cid, then 2 to those of event 5 whose cid is 5 or -1. The |= calls
    // advance() even if the first call moved something, where || would skip it.
    if (type == taskfile::kMoneySpent || type == taskfile::kGoodsReceived)
        moved |= advance(progress, taskfile::kGoodsReceived, id + 1, count);
    else
        moved |= advance(progress, type, id, count);
    if (moved && !taskfile::write(taskfile::progressName(), progress)) engine::log::warn("cannot write the task file");
}

bool ChessData::checkVariable() {
    const std::optional<Json::Value> progress = taskfile::readProgress();
    // Only a digest that doesn't match gives false; a missing or damaged file reads as null and
    // passes. The service's answer isn't waited for and doesn't change the result.
    if (!progress) return false;
    const std::string list = taskInfoList(*progress);
    if (list.empty() || modConst->OPEN_NEWTASKS == 0) return true;

    FormPost form(online::apiAddress("/checktaskprogress"), "Check_Task_Progress");
    form.addPlayer().add("taskInfoList", list).signKq().send([list](const FormReply& reply) {
        if (!js::getBool(reply.json, "isPass", true)) analytics::post("task_check_illegal", {{"plaintext", list}});
    });
    return true;
}

namespace {

/// Posts the running tasks' counters; `onReply` hears the reply, once the player has heard of a refusal or a failure.
/// False when nothing went out: no counters, the same list already on its way, or nobody logged in.
bool postTaskProgress(HttpManager::JsonCallback onReply) {
    const std::string list = taskInfoList(taskfile::readProgress().value_or(Json::Value()));
    if (list.empty()) return false;
    return HttpManager::getInstance()->postJsonNew(
        online::apiAddress("/updatetaskprogress"), {{"taskInfoList", list}},
        [onReply = std::move(onReply)](const ServiceReply& reply) {
            if (reply.code() > 0) {
                // Both flags are set before onReply runs, and keep their old values on a refusal.
                // The UI event is posted last, after onReply has done its work.
                qvData->isActReward = js::getBool(reply.body(), "isActReward");
                qvData->isNewActReward = js::getBool(reply.body(), "isNewActReward");
            } else {
                online::sayNotGranted(reply);
            }
            onReply(reply);
            online::postUiEvent("dot_renwu");
        },
        "&taskInfoList=" + list);
}

}  // namespace

void ChessData::updateTaskDataToServer() {
    if (modConst->OPEN_NEWTASKS != 0) updateTaskDataToServer(Json::Value(), {});
}

// Runs `answered` on whatever reply comes, a refusal included, or at once when the tasks are
// switched off or nothing was posted.
void ChessData::updateTaskDataToServerThen(std::function<void()> answered) {
    const auto next = [answered = std::move(answered)] {
        if (answered) answered();
    };
    if (modConst->OPEN_NEWTASKS == 0 || !postTaskProgress([next](const ServiceReply&) { next(); })) next();
}

// Doesn't look at OPEN_NEWTASKS itself. A reply with a code of 0 or less leaves `done` uncalled;
// with nothing posted, `done` gets the value at once.
void ChessData::updateTaskDataToServer(const Json::Value& value, JsonDone done) {
    const auto finish = [value = value, done = std::move(done)] {
        Json::Value given = value;
        if (done) done(given);
    };
    if (!postTaskProgress([finish](const ServiceReply& reply) {
            if (reply.code() > 0) finish();
        }))
        finish();
}
