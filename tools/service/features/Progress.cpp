#include <fmt/format.h>

#include <set>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {

/// Whether the boss of that id is a row of the boss table whose season holds now (WorldBoss).
bool bossIsOn(const Call& call, int64_t bossId);

namespace {

/// As the newer boss's info answers when no boss is on.
constexpr int kNoBoss = -2;

/// The task counters that the game sent: a list of tasks, each an object with a list of counters that are objects.
Json sentTasks(const Call& call) {
    const Json tasks = parseJson(call.field("taskInfoList"));
    if (!tasks.is_array()) throw BadInput("\"taskInfoList\" is no list");
    for (const Json& task : tasks) {
        const Json counters = memberOf(task, "tpList", Json::array());
        if (!task.is_object() || !counters.is_array()) throw BadInput("a task is no object with a list of counters");
        for (const Json& counter : counters)
            if (!counter.is_object()) throw BadInput("a task's counter is no object");
    }
    return tasks;
}

Reply storeTasks(Call& call) {
    call.checkSignedCode("&taskInfoList=" + call.field("taskInfoList"));
    const Json tasks = sentTasks(call);
    call.account()["taskProgress"] = tasks;
    return Json{{"status", 1}, {"isActReward", false}, {"isNewActReward", false}};
}

/// Counters only ever go up.
Reply checkTasks(Call& call) {
    const Json known = checkedPlayer(call).value("taskProgress", Json::array());
    const Json tasks = sentTasks(call);
    for (const Json& task : tasks) {
        const Json counters = task.value("tpList", Json::array());
        for (const Json& before : known) {
            if (!before.is_object() || before.value("actID", Json()) != task.value("actID", Json()) ||
                before.value("taskID", Json()) != task.value("taskID", Json()))
                continue;
            for (const Json& counter : counters) {
                const Json old = findRow(before.value("tpList", Json::array()), "cid", counter.value("cid", Json()));
                if (old.is_object() && counter.value("num", Json()) < old.value("num", Json()))
                    return accepted({{"isPass", false}});
            }
        }
    }
    return accepted({{"isPass", true}});
}

Reply storeAchievements(Call& call) {
    Json& earned = checkedPlayer(call)["achievements"];
    const Json uploaded = parseJson(call.field("achievements"));
    if (!uploaded.is_object()) throw BadInput("\"achievements\" is no object");
    for (const auto& [id, time] : uploaded.items())
        if (!time.is_number()) throw BadInput("an achievement's time is no number");
    if (!earned.is_object()) earned = Json::object();
    // Only the game's own achievements are kept: any other key would grow the account, and its score, without end.
    std::set<std::string> known;
    for (const Json& row : table(call, "dic_achievement")) known.insert(std::to_string(row.value("id", int64_t{0})));
    for (const auto& [id, time] : uploaded.items())
        if (!earned.contains(id) && known.contains(id)) earned[id] = time;
    return accepted();
}

Reply startBossFight(Call& call) {
    call.checkSignedCode(fmt::format("&bossID={}&gkid={}&difficulty={}", call.number("bossID"), call.number("gkid"),
                                     call.number("difficulty")));
    // Only against a boss of the table whose season holds now; a refusal leaves any fight begun before as it was.
    if (!bossIsOn(call, call.number("bossID")))
        return Json{{"status", kNoBoss}, {"message", "This boss cannot be fought now."}};
    call.account()["bossFight"] = {{"bossID", call.number("bossID")}, {"since", call.now()}};
    return Json{{"status", 1}};
}

}  // namespace

void addProgress(Routes& routes) {
    routes.addSigned("/updatetaskprogress", storeTasks);
    routes.add("/checktaskprogress", checkTasks);
    routes.add("/uploadachievement", storeAchievements);
    routes.addSigned("/setMwWorldBossWarStart", startBossFight);
}

}  // namespace service
