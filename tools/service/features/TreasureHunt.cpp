#include <fmt/format.h>

#include "service/Routes.h"

namespace service {
namespace {

constexpr int kFoesToDefeat = 20;

Reply report(Call& call) {
    call.checkSignedCode(fmt::format("&gkid={}&cycleNum={}&difficulty={}", call.number("gkid"), call.number("cycleNum"),
                                     call.number("difficulty")));
    Json& account = call.account();
    account["huntKills"] =
        account.value("huntKills", 0) + Json::parse(call.field("searchDragons")).at("killPeople").get<int>();
    return Json{{"status", 1}};
}

/// One standing task, fed by the reports.
Reply activity(Call& call) {
    call.checkSignedCode();
    const bool done = call.account().value("huntKills", 0) >= kFoesToDefeat;
    const Json task{
        {"id", 1}, {"points", 10}, {"status", done ? 1 : 0}, {"text", fmt::format("Defeat {} foes", kFoesToDefeat)}};
    Json reply{{"status", 1}};
    reply["message"]["monthTaskAct"]["taskAct"] = {
        {"aid", 1}, {"myTaskObj", {{"title", "Bounties"}, {"task", Json::array({task})}}}};
    return reply;
}

}  // namespace

void addTreasureHunt(Routes& routes) {
    routes.addSigned("/updateMonthTaskActivityGK", report);
    routes.addSigned("/getMonthTaskActivity", activity);
}

}  // namespace service
