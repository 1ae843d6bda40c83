#include <fmt/format.h>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kSynced = 1, kRefused = 0;
constexpr int kAllTypes = 999;
constexpr int kJudgedByGame = 1;
constexpr int kTaskIdsPerType = 1000, kGradeIdsPerType = 100;

struct CodexTable {
    int type;
    const char* name;
    const char* checked;  ///< the column with the general or item that fulfils an entry
};

constexpr CodexTable kTables[] = {
    {1, "dic_tujian_wujiang", "hid"},
    {2, "dic_tujian_zhuangbei", "good_id"},
    {3, "dic_tujian_daoju", "good_id"},
};

/// One task for every entry of the codex tables.
Json tasksOf(const Call& call) {
    Json tasks = Json::array();
    for (const CodexTable& codex : kTables)
        for (const Json& entry : table(call, codex.name)) {
            const int id = entry.value("id", 0);
            tasks.push_back({{"collID", codex.type * kTaskIdsPerType + id},
                             {"sort", id},
                             {"tujianType", codex.type},
                             {"clientCheckID", entry.value(codex.checked, 0)},
                             {"judgeMode", entry.value("judge_mode", kJudgedByGame)},
                             {"rate", entry.value("rate", 0)}});
        }
    return tasks;
}

/// One grade for every score of the score table, with the goods that the table gives for it.
Json gradesOf(const Call& call) {
    Json grades = Json::array();
    for (const Json& row : table(call, "dic_tujian_chengjiu")) {
        const int type = row.value("type", 0);
        int place = 0;
        for (const Json& grade : row.value("rewards", Json::array())) {
            Json goods = Json::array();
            const std::string ids = grade.value("gold_id", "");
            for (size_t at = 0; at < ids.size();) {
                const size_t end = std::min(ids.find(',', at), ids.size());
                if (const int id = std::atoi(ids.substr(at, end - at).c_str()); id > 0)
                    goods.push_back({{"gold_id", id}, {"num", 1}});
                at = end + 1;
            }
            ++place;
            grades.push_back({{"aID", row.value("id", 0) * kGradeIdsPerType + place},
                              {"sort", place},
                              {"tujianType", type},
                              {"rate", grade.value("rate", 0)},
                              {"name", fmt::format("{} {}", row.value("name", ""), grade.value("rate", 0))},
                              {"reward", goods}});
        }
    }
    return grades;
}

RecordEntry progressOf(Call& call) {
    const bool held = holdsRecord(call.account(), kCodex);
    RecordEntry codex = recordToChange(call.account(), kCodex);
    if (!held) codex = {{"tasks", Json::object()}, {"grades", Json::object()}};
    return codex;
}

Json stateObject(const Json& states) {
    return states.is_object() ? states : Json::object();
}

Reply codexData(Json members) {
    return Json{{"status", kSynced}, {"message", {{"tujian", std::move(members)}}}};
}

/// The score of a type, counted as the game counts it.
int scoreOf(const Call& call, const Json& states, int type) {
    int score = 0;
    for (const Json& task : tasksOf(call)) {
        const int taskType = task["tujianType"];
        if (states.value(std::to_string(task["collID"].get<int>()), 0) != 1) continue;
        if (type == taskType || type == kAllTypes || taskType == kAllTypes) score += task["rate"].get<int>();
    }
    return score;
}

Reply info(Call& call) {
    call.checkSignedCode();
    const Json& progress = progressOf(call);
    return codexData({{"tjTask", tasksOf(call)},
                      {"tjAchievement", gradesOf(call)},
                      {"my_task", stateObject(progress["tasks"])},
                      {"my_Achievement", stateObject(progress["grades"])}});
}

/// Only tasks that the game judges itself are taken from it.
Reply check(Call& call) {
    call.checkSignedCode();
    const Json& body = call.json();
    RecordEntry states = progressOf(call)["tasks"];
    const Json tasks = tasksOf(call);
    for (const Json& reported : memberOf(body, "collIDs", Json::array())) {
        if (!reported.is_number_integer()) continue;
        const Json task = findRow(tasks, "collID", reported);
        const int mode = task.is_null() ? 0 : task["judgeMode"].get<int>();
        if (mode == 1 || mode == 3) states[std::to_string(reported.get<int>())] = 1;
    }
    return codexData({{"my_task", stateObject(states)}});
}

/// A grade once, when its type's score reaches it. Its goods go in the answer alone: the score stands on the tasks that
/// the game reports, which the service cannot check, and a claim of the client's choosing makes it owe nothing.
Reply reward(Call& call) {
    call.checkSignedCode();
    const Json& body = call.json();
    RecordEntry progress = progressOf(call);
    const Json grade = findRow(gradesOf(call), "aID", memberOf(body, "aID", Json()));
    if (grade.is_null()) return Json{{"status", kRefused}, {"msg", "There is no such reward."}};
    const std::string id = std::to_string(grade["aID"].get<int>());
    if (progress["grades"]->value(id, 0) != 0)
        return Json{{"status", kRefused}, {"msg", "This reward is already yours."}};
    if (scoreOf(call, stateObject(progress["tasks"]), grade["tujianType"]) < grade["rate"].get<int>())
        return Json{{"status", kRefused}, {"msg", "Collect more to reach this score."}};
    progress["grades"][id] = 1;
    return Json{{"status", kSynced},
                {"message", {{"tujian", {{"my_Achievement", progress["grades"]}}}, {"goods", grade["reward"]}}}};
}

}  // namespace

void addCodex(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getTujianInfo", info);
    routes.addSigned(RouteKind::GamesOwn, "/clientTujianCheck", check);
    routes.addSigned(RouteKind::PaidInItsAnswer, "/getTujianReward", reward);
}

}  // namespace service
