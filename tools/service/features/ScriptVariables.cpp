#include <optional>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

/// The band of script variables that the game keeps here, of its two kinds (boolean, integer); it sends no other.
constexpr int64_t kFirstKept = 20001, kLastKept = 29999;
constexpr int64_t kBoolean = 1, kInteger = 2;

Json success(const Json& message) {
    return {{"status", 1}, {"message", message}};
}

Reply updateVariable(Call& call) {
    call.checkSignedCode();
    const int64_t type = call.count("type", kBoolean, kInteger), number = call.count("var", kFirstKept, kLastKept);
    recordToChange(call.account(), kScriptVariables)[std::to_string(type) + ":" + std::to_string(number)] = {
        {"type", type}, {"var", number}, {"value", call.number("value")}};
    return success("");
}

Reply listVariables(Call& call) {
    call.checkSignedCode();
    Json variables = Json::array();
    for (const Json& variable : recordOf(call.account(), kScriptVariables)) variables.push_back(variable);
    return success({{"vars", variables}});
}

/// While the service keeps no gold for the account, -1 tells the game to keep its own figure.
Reply gold(Call& call) {
    call.checkSignedCode();
    const std::optional<int64_t> gold = goldKeptBy(call.account());
    return success({{"goldNum", gold ? *gold : -1}});
}

}  // namespace

void addScriptVariables(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/updateGlobalVar", updateVariable);
    routes.addSigned(RouteKind::GamesOwn, "/getGlobalVar", listVariables);
    routes.addSigned(RouteKind::GamesOwn, "/getusergoldnumbyplatform", gold);
}

}  // namespace service
