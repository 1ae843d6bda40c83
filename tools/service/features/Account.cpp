#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

#include "service/ChinaTime.h"
#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kDevicesPerDay = 3;
constexpr int kMinutesPerReport = 5;
/// A save is kept for inspection under its slot, the game's hundred and the automatic one.
constexpr int64_t kFirstInspectedSlot = 0, kLastInspectedSlot = 100;
/// Nothing in the game reports a data state; a client may keep this many kinds of them, which none needs.
constexpr size_t kMostDataStates = 64;

/// Months counted from January 1970.
int64_t monthOf(int64_t seconds) {
    const std::time_t time = seconds;
    std::tm fields{};
    gmtime_r(&time, &fields);
    return (fields.tm_year - 70) * 12 + fields.tm_mon;
}

/// The verify token of the account, bound to the token that asked for it (`tokenCheck`, salted as the game's forms
/// are), so that the game tells the service's verify of its login's token from any verify that an intermediary gives
/// in its place, as after a yes that it forged.
Reply playerInfo(Call& call) {
    call.checkSignedCode();
    Account account = call.account();
    if (!holdsRecord(account, kPlayerToken))
        setTextRecord(account, kPlayerToken, sha256("player" + call.token()).substr(0, 32));
    const std::string verify = textRecordOf(account, kPlayerToken);
    return Json{{"status", 1},
                {"message",
                 {{"playerToken", verify}, {"tokenCheck", md5(call.config.secrets.md5Salt + call.token() + verify)}}}};
}

Reply checkDevice(Call& call) {
    RecordEntry seen = recordToChange(checkedPlayer(call), kDevices);
    const int64_t today = chinaDayOf(call.now());
    if (*seen["day"] != today) seen = {{"day", today}, {"ids", Json::object()}};
    RecordEntry ids = seen["ids"];
    const std::string device = call.key("deviceID");
    if (ids->size() < kDevicesPerDay) ids[device] = true;
    return accepted(
        {{"isPass", ids->contains(device)}, {"maxDeviceNum", kDevicesPerDay}, {"todayLoginDeviceNum", ids->size()}});
}

Reply checkVersion(Call& call) {
    call.checkSignedCode();
    return Json{{"status", 1}, {"isPass", !call.store.peek("retiredVersions").contains(call.field("version"))}};
}

/// The anti-addiction reports name an account by its token, or in the hall by a digest of it. Their figures are kept
/// for an account that the service gave out or that an operator has named, so that names of the client's choosing
/// fill nothing.
bool isKnown(const Call& call, const std::string& account, const char* named) {
    const Json& kept = call.store.peek(named);
    return call.peekAccount(account) || (kept.is_object() && kept.contains(account));
}

/// Only an account with a "limit", in minutes a day, is ever stopped.
Reply onlineTime(Call& call, int minutes) {
    call.checkFormCode("account", Call::Salt::Kq);
    if (!isKnown(call, call.field("account"), "onlineTime")) return accepted({{"canPlay", true}});
    Json& time = call.store.entry("onlineTime", call.field("account"));
    const int64_t today = chinaDayOf(call.now());
    time["minutes"] = (time["day"] == today ? time.value("minutes", 0) : 0) + minutes;
    time["day"] = today;
    return accepted({{"canPlay", !time.contains("limit") || time["minutes"] < time["limit"]}});
}

/// The limits of a minor's payments, in yuan, come from the service's own "payLimits": {"single", "monthly"} by
/// account. An account without limits pays freely. The months are those of the services' zone, UTC+8.
Reply canPay(Call& call) {
    call.checkFormCode("money", Call::Salt::Kq);
    const std::string account = call.field("account");
    const double money = std::strtod(call.field("money").c_str(), nullptr);
    const Json& kept = call.store.peekEntry("payLimits", account);
    const Json limits = kept.is_object() ? kept : Json::object();
    if (!(money > 0)) return Json{{"code", 0}, {"msg", "There is nothing to pay."}};
    if (!isKnown(call, account, "payLimits")) return Json{{"code", 1}, {"msg", ""}};
    if (limits.contains("single") && money > limits["single"].get<double>())
        return Json{{"code", 0},
                    {"msg", fmt::format("A minor may pay at most {} yuan at once.", limits["single"].dump())}};

    const int64_t month = monthOf(call.now() + kChinaOffset);
    const Json& spent = call.store.peekEntry("paySpent", account);
    const bool sameMonth = spent.is_object() && spent.value("month", int64_t{-1}) == month;
    const double thisMonth = sameMonth ? spent.value("yuan", 0.0) : 0.0;
    if (limits.contains("monthly") && thisMonth + money > limits["monthly"].get<double>())
        return Json{{"code", 0},
                    {"msg", fmt::format("A minor may pay at most {} yuan a month.", limits["monthly"].dump())}};
    call.store.entry("paySpent", account) = {{"month", month}, {"yuan", thisMonth + money}};
    return Json{{"code", 1}, {"msg", ""}};
}

Reply keepSave(Call& call) {
    call.checkSignedCode();
    Account account = call.account();
    const std::string slot = std::to_string(call.count("index", kFirstInspectedSlot, kLastInspectedSlot));
    const std::string bytes = call.field("content"), file = "inspected/" + call.token() + "/" + slot;
    // Each save has a file of its own, named by the account from the commit of its row on.
    RecordEntry files = recordToChange(account, kInspectedSaves);
    const std::string replaced = files->value(slot, file), kept = file + "/" + call.sha256Of("content");
    if (!call.store.putBlobAtCommit(kept, bytes, replaced)) throw Refusal(kServerError, "cannot keep the save");
    files[slot] = kept;
    return Json{{"status", 1}};
}

Reply updateDataState(Call& call) {
    RecordEntry states = recordToChange(call.account(), kDataState);
    const std::string type = std::to_string(call.number("type"));
    if (!states->contains(type) && states->size() >= kMostDataStates) throw BadInput("too many kinds of data state");
    states[type] = call.number("value");
    return accepted({{"status", 1}});
}

}  // namespace

void addAccount(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getPlayerInfo", playerInfo);
    routes.add(RouteKind::GamesOwn, "/checkusergameban", [](Call& call) {
        return accepted({{"isBan", heldRecord(checkedPlayer(call), kBanned) == true}});
    });
    routes.add(RouteKind::GamesOwn, "/checkLoginDevice", checkDevice);
    routes.addSigned(RouteKind::GamesOwn, "/checkversioninfo", checkVersion);
    routes.add(RouteKind::GamesOwn, "/addiction_prevention/report_online",
               [](Call& call) { return onlineTime(call, kMinutesPerReport); });
    routes.add(RouteKind::GamesOwn, "/addiction_prevention/channel_online",
               [](Call& call) { return onlineTime(call, 0); });
    routes.add(RouteKind::GamesOwn, "/addiction_prevention/canPay", canPay);
    routes.addSigned(RouteKind::Players, "/userGameDownload",
                     wordedAs(keepSave, [](const std::string& message) -> Json {
                         return {{"status", 0}, {"message", message}};
                     }));
    routes.add(RouteKind::GamesOwn, "/updateuserdatastate", updateDataState);
}

}  // namespace service
