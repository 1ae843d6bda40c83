#include <fmt/format.h>

#include <map>
#include <set>
#include <utility>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {

/// Whether the boss of that id is a row of the boss table whose season holds now (WorldBoss).
bool bossIsOn(const Call& call, int64_t bossId);

namespace {

/// As the newer boss's info answers when no boss is on.
constexpr int kNoBoss = -2;

using TaskKey = std::pair<int64_t, int64_t>;

/// A task by its activity and its id, as the lists name them; the other members of a list's task are not read.
TaskKey keyOf(const Json& task) {
    return {memberOf(task, "actID", int64_t{0}), memberOf(task, "taskID", int64_t{0})};
}

/// The counters of each task of the daily tasks' table, by the conditions' goods ("cid").
std::map<TaskKey, std::set<int64_t>> tableTasks(const Call& call) {
    std::map<TaskKey, std::set<int64_t>> tasks;
    for (const Json& activity : table(call, "day_tasks"))
        for (const Json& task : activity.value("tasks", Json::array())) {
            std::set<int64_t>& counters =
                tasks[{activity.value("dayTaskActivityID", int64_t{0}), task.value("dayTaskID", int64_t{0})}];
            for (const Json& condition : task.value("condition", Json::array()))
                counters.insert(condition.value("cid", int64_t{0}));
        }
    return tasks;
}

/// The task counters that the game sent: a list of tasks, each an object with a list of counters that are objects.
/// Only the tasks of the table are kept, each once, with the counters of its conditions: the game counts no others, and
/// whatever else a list names would only grow the account.
Json sentTasks(const Call& call) {
    if (call.field("taskInfoList").size() > kLongestList) throw BadInput("\"taskInfoList\" is longer than any list");
    const Json tasks = parseJson(call.field("taskInfoList"));
    if (!tasks.is_array()) throw BadInput("\"taskInfoList\" is no list");
    for (const Json& task : tasks) {
        const Json counters = memberOf(task, "tpList", Json::array());
        if (!task.is_object() || !counters.is_array()) throw BadInput("a task is no object with a list of counters");
        for (const Json& counter : counters)
            if (!counter.is_object()) throw BadInput("a task's counter is no object");
        keyOf(task);
        for (const Json& counter : counters) memberOf(counter, "cid", int64_t{0});
    }
    const std::map<TaskKey, std::set<int64_t>> known = tableTasks(call);
    std::set<TaskKey> taken;
    Json kept = Json::array();
    for (const Json& task : tasks) {
        const auto row = known.find(keyOf(task));
        if (row == known.end() || !taken.insert(row->first).second) continue;
        Json counters = Json::array();
        std::set<int64_t> counted;
        for (const Json& counter : task.at("tpList")) {
            const int64_t cid = memberOf(counter, "cid", int64_t{0});
            if (row->second.contains(cid) && counted.insert(cid).second) counters.push_back(counter);
        }
        kept.push_back({{"actID", row->first.first}, {"taskID", row->first.second}, {"tpList", counters}});
    }
    return kept;
}

Reply storeTasks(Call& call) {
    call.checkSignedCode("&taskInfoList=" + call.field("taskInfoList"));
    const Json tasks = sentTasks(call);
    setRecord(call.account(), kTaskProgress, tasks);
    return Json{{"status", 1}, {"isActReward", false}, {"isNewActReward", false}};
}

/// Counters only ever go up. The known counters are looked up by task and goods, so that a check costs the length of
/// the two lists and not their product.
Reply checkTasks(Call& call) {
    std::map<std::pair<TaskKey, Json>, Json> before;
    for (const Json& task : listRecordOf(checkedPlayer(call), kTaskProgress)) {
        if (!task.is_object()) continue;
        const TaskKey key{task.value("actID", int64_t{0}), task.value("taskID", int64_t{0})};
        for (const Json& counter : task.value("tpList", Json::array()))
            if (counter.is_object())
                before.emplace(std::pair(key, counter.value("cid", Json())), counter.value("num", Json()));
    }
    for (const Json& task : sentTasks(call))
        for (const Json& counter : task.at("tpList")) {
            const auto old = before.find({keyOf(task), counter.value("cid", Json())});
            if (old != before.end() && counter.value("num", Json()) < old->second) return accepted({{"isPass", false}});
        }
    return accepted({{"isPass", true}});
}

Reply storeAchievements(Call& call) {
    Account account = checkedPlayer(call);
    const Json uploaded = parseJson(call.field("achievements"));
    if (!uploaded.is_object()) throw BadInput("\"achievements\" is no object");
    for (const auto& [id, time] : uploaded.items())
        if (!time.is_number()) throw BadInput("an achievement's time is no number");
    // Only the game's own achievements are kept: any other key would grow the account, and its score, without end.
    // Nor is an account given achievements without one, so that the ranking reads only those who earned some.
    std::set<std::string> known;
    for (const Json& row : table(call, "dic_achievement")) known.insert(std::to_string(row.value("id", int64_t{0})));
    for (const auto& [id, time] : uploaded.items()) {
        if (!known.contains(id)) continue;
        RecordEntry earned = recordToChange(account, kAchievements);
        if (!earned->contains(id)) earned[id] = time;
    }
    return accepted();
}

Reply startBossFight(Call& call) {
    call.checkSignedCode(fmt::format("&bossID={}&gkid={}&difficulty={}", call.number("bossID"), call.number("gkid"),
                                     call.number("difficulty")));
    // Only against a boss of the table whose season holds now; a refusal leaves any fight begun before as it was.
    if (!bossIsOn(call, call.number("bossID")))
        return Json{{"status", kNoBoss}, {"message", "This boss cannot be fought now."}};
    setRecord(call.account(), kBossFight, {{"bossID", call.number("bossID")}, {"since", call.now()}});
    return Json{{"status", 1}};
}

}  // namespace

void addProgress(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/updatetaskprogress", storeTasks);
    routes.add(RouteKind::GamesOwn, "/checktaskprogress", checkTasks);
    routes.add(RouteKind::GamesOwn, "/uploadachievement", storeAchievements);
    routes.addSigned(RouteKind::Players, "/setMwWorldBossWarStart", startBossFight);
}

}  // namespace service
