#include <fmt/format.h>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

Reply storeTasks(Call& call) {
    call.checkSignedCode("&taskInfoList=" + call.field("taskInfoList"));
    const Json tasks = parseJson(call.field("taskInfoList"));
    if (!tasks.is_array()) throw Refusal(kBadRequest, "\"taskInfoList\" is no list");
    call.account()["taskProgress"] = tasks;
    return Json{{"status", 1}, {"isActReward", false}, {"isNewActReward", false}};
}

/// Counters only ever go up.
Reply checkTasks(Call& call) {
    const Json known = checkedPlayer(call).value("taskProgress", Json::array());
    const Json tasks = parseJson(call.field("taskInfoList"));
    if (!tasks.is_array()) throw Refusal(kBadRequest, "\"taskInfoList\" is no list");
    for (const Json& task : tasks) {
        for (const Json& before : known) {
            if (before.at("actID") != task.at("actID") || before.at("taskID") != task.at("taskID")) continue;
            for (const Json& counter : task.at("tpList")) {
                const Json old = findRow(before.at("tpList"), "cid", counter.at("cid"));
                if (!old.is_null() && counter.at("num") < old.at("num")) return accepted({{"isPass", false}});
            }
        }
    }
    return accepted({{"isPass", true}});
}

Reply storeAchievements(Call& call) {
    Json& earned = checkedPlayer(call)["achievements"];
    const Json uploaded = parseJson(call.field("achievements"));
    if (!uploaded.is_object()) throw Refusal(kBadRequest, "\"achievements\" is no object");
    for (const auto& [id, time] : uploaded.items())
        if (!time.is_number()) throw Refusal(kBadRequest, "an achievement's time is no number");
    if (!earned.is_object()) earned = Json::object();
    for (const auto& [id, time] : uploaded.items())
        if (!earned.contains(id)) earned[id] = time;
    return accepted();
}

Reply startBossFight(Call& call) {
    call.checkSignedCode(fmt::format("&bossID={}&gkid={}&difficulty={}", call.number("bossID"), call.number("gkid"),
                                     call.number("difficulty")));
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
