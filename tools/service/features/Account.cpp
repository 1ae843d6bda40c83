#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kDevicesPerDay = 3;
constexpr int kSecondsInDay = 86400;
constexpr int kMinutesPerReport = 5;

Reply playerInfo(Call& call) {
    call.checkSignedCode();
    Json& account = call.account();
    if (!account.contains("playerToken")) account["playerToken"] = sha256("player" + call.token()).substr(0, 32);
    return Json{{"status", 1}, {"message", {{"playerToken", account["playerToken"]}}}};
}

Reply checkDevice(Call& call) {
    Json& seen = checkedPlayer(call)["devices"];
    const int64_t today = call.now() / kSecondsInDay;
    if (seen["day"] != today) seen = {{"day", today}, {"ids", Json::object()}};
    Json& ids = seen["ids"];
    if (ids.size() < kDevicesPerDay) ids[call.field("deviceID")] = true;
    return accepted({{"isPass", ids.contains(call.field("deviceID"))},
                     {"maxDeviceNum", kDevicesPerDay},
                     {"todayLoginDeviceNum", ids.size()}});
}

Reply checkVersion(Call& call) {
    call.checkSignedCode();
    const Json retired = call.store.document().value("retiredVersions", Json::object());
    return Json{{"status", 1}, {"isPass", !retired.contains(call.field("version"))}};
}

/// Only an account with a "limit", in minutes a day, is ever stopped.
Reply onlineTime(Call& call, int minutes) {
    call.checkFormCode("account", Call::Salt::Kq);
    Json& time = call.store.document()["onlineTime"][call.field("account")];
    const int64_t today = call.now() / kSecondsInDay;
    time["minutes"] = (time["day"] == today ? time.value("minutes", 0) : 0) + minutes;
    time["day"] = today;
    return accepted({{"canPlay", !time.contains("limit") || time["minutes"] < time["limit"]}});
}

Reply keepSave(Call& call) {
    call.checkSignedCode();
    call.account();
    if (!call.store.putBlob("inspected/" + call.token() + "/" + call.field("index"), call.field("content")))
        throw Refusal(kServerError, "cannot keep the save");
    return Json{{"status", 1}};
}

}  // namespace

void addAccount(Routes& routes) {
    routes.addSigned("/getPlayerInfo", playerInfo);
    routes.add("/checkusergameban", [](Call& call) {
        return accepted({{"isBan", checkedPlayer(call).value("banned", false)}});
    });
    routes.add("/checkLoginDevice", checkDevice);
    routes.addSigned("/checkversioninfo", checkVersion);
    routes.add("/addiction_prevention/report_online", [](Call& call) { return onlineTime(call, kMinutesPerReport); });
    routes.add("/addiction_prevention/channel_online", [](Call& call) { return onlineTime(call, 0); });
    routes.addSigned("/userGameDownload", keepSave);
    routes.add("/updateuserdatastate", [](Call& call) {
        call.account()["dataState"][std::to_string(call.number("type"))] = call.number("value");
        return accepted({{"status", 1}});
    });
}

}  // namespace service
