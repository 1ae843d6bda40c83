/*
 * Passes the game's analytics events on to the current `AnalyticsSink`. Events arrive as the user
 * data of an engine event; a login and a selection are handled on their own, and the rest go out
 * under their own name, cut to a fixed set of properties where the table lists one. A selection
 * works in two steps: `waitSelectTimeAsync` stores a name and properties, and the next
 * "select_time" sends them and clears the name. Two helpers format times as text.
 */
#include "net/KQDa.h"

#include <fmt/chrono.h>

#include <algorithm>

#include "core/Digest.h"
#include "core/QvUtils.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "platform/engine/input/Events.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"

using analytics::Properties;
using host::AnalyticsSink;
using host::Property;

namespace {

// The type in which a property leaves: `TextList` splits "a,b" into two entries, and `ZeroOrOne`
// sends the number 1 where `Boolean` sends true.
enum class As { Text, Number, Unsigned, Boolean, ZeroOrOne, TextList };
using enum As;

struct Field {
    const char* key;
    As kind;
};

/// These events always carry exactly these properties, whatever their poster gave. Others pass as they come.
const std::map<std::string, std::vector<Field>> kFixedEvents = {
    {"certification", {{"complete_the_certification", Boolean}}},
    {"item_changed",
     {{"good_id", Number},
      {"gold_id", Number},
      {"change_type", Text},
      {"change_num", Number},
      {"change_before", Number},
      {"change_after", Number},
      {"change_reason", Text},
      {"good_name", Text}}},
    {"plot_save", {{"plot_id", Text}, {"save_position", Number}}},
    {"plot_load", {{"plot_id", Text}, {"load_position", Number}}},
    {"page_enter", {{"plot_id", Text}, {"page_id", Text}}},
    {"page_exit", {{"plot_id", Text}, {"page_id", Text}, {"page_time", Unsigned}}},
    {"dungeon_save", {{"dungeon_id", Text}, {"save_round", Number}, {"dungeon_save_position", Number}}},
    {"dungeon_load",
     {{"dungeon_id", Text},
      {"load_round_before", Number},
      {"dungeon_load_position", Number},
      {"load_dungeon_id", Text},
      {"load_round_after", Number}}},
    {"dungeon_start",
     {{"dungeon_type", Text},
      {"current_lap", Number},
      {"difficulty_choose", Text},
      {"dungeon_id", Text},
      {"hero_num_max", Number},
      {"hero_num_min", Number},
      {"hero_num_actually", Number},
      {"hero_list", TextList},
      {"hero_name", TextList},
      {"is_first_clear", ZeroOrOne}}},
    {"app_leave", {{"leave_time", Number}}},
    {"load_save_error", {{"err_loc", Text}}},
};

Property propertyOf(const Properties& properties, const std::string& key) {
    // A missing key gives an empty property instead of failing, so a fixed event can be filled
    // whatever was posted.
    const auto found = properties.find(key);
    return found == properties.end() ? Property() : found->second;
}

Property converted(const Property& value, As kind) {
    switch (kind) {
        case Text: return value.asText();
        case Number: return static_cast<int32_t>(value.asNumber());
        case Unsigned: return static_cast<uint32_t>(value.asNumber());
        case Boolean: return value.asBool();
        case ZeroOrOne: return value.asBool() ? 1 : 0;
        case TextList: return qv_utils::split(value.asText(), ',');
    }
    return value;
}

Properties shaped(const analytics::Event& event) {
    const auto fixed = kFixedEvents.find(event.name);
    if (fixed == kFixedEvents.end()) return event.properties;
    Properties properties;
    // Walks the table and not the posted properties, so extras are dropped and gaps filled: a
    // "page_enter" posted with "plot_id" and "x" leaves with "plot_id" and an empty "page_id".
    for (const auto& [key, kind] : fixed->second) properties[key] = converted(propertyOf(event.properties, key), kind);
    return properties;
}

std::string channelName() {
    // Hall mode wins even when `funConst` is there too.
    if (gameHallConst && gameHallConst->EnableGameHallMode) return "vorn_Android";
    return funConst ? funConst->getChannelId() : "";
}

}  // namespace

void KQDa::procCustomEvent(engine::EventCustom* event) {
    // The cast is unchecked: whoever dispatches this event has to attach an `analytics::Event` or
    // nothing.
    const auto* posted = static_cast<const analytics::Event*>(event->getUserData());
    if (!posted) return;
    engine::log::debug("eventName {}", posted->name);
    if (posted->name == "login") return trackLogin(posted->properties);
    if (posted->name == "select_time") return trackSelection(posted->properties);
    AnalyticsSink::current().track(posted->name, shaped(*posted));
}

void KQDa::trackLogin(const Properties& posted) {
    AnalyticsSink& sink = AnalyticsSink::current();
    const std::string account = sha256Hex(propertyOf(posted, "token").asText());
    // The account is the hash of the token, not the token itself, and the sink logs in before the
    // user's properties are set.
    sink.login(account);
    sink.setUserPropertiesOnce({{"device_id", sink.deviceId()},
                                {"user_id", account},
                                {"account_id", account},
                                {"phone", propertyOf(posted, "visitorphone").asText()},
                                {"channel", channelName()}});

    int64_t firstLogin = engine::UserDefault::getInt(qvData->visitorphone + "first_login_time");
    // 0 stands for no earlier login. Then "register" goes out ahead of "login", and both carry the
    // same second.
    if (firstLogin == 0) {
        firstLogin = engine::Clock::nowSeconds();
        trackRegister(firstLogin);
    }
    sink.track("login", {{"first_login_time", host::DateTime{firstLogin}}});
}

void KQDa::trackSelection(Properties posted) {
    // A selection that nobody prepared for is dropped.
    if (selectTimeEventName.empty()) return;
    // Prepared values win over posted ones: prepared a=1 with posted a=2, b=3 sends a=1, b=3.
    for (const auto& [key, value] : selectTimeProperties) posted[key] = value;
    // Clearing the name as it is read makes one preparation serve one selection; a second
    // "select_time" sends nothing.
    AnalyticsSink::current().track(std::exchange(selectTimeEventName, {}), posted);
}

void KQDa::onEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!name.empty()) AnalyticsSink::current().reportEvent(name, params);
}

void KQDa::waitSelectTimeAsync(std::string name, Properties properties) {
    // A second call before the selection replaces the first, whose event is then not sent.
    selectTimeEventName = std::move(name);
    selectTimeProperties = std::move(properties);
}

void KQDa::trackRegister(int64_t time) {
    AnalyticsSink::current().track("register", {{"register_time", host::DateTime{time}}});
}

void KQDa::setThinkData(const std::string& id) {
    AnalyticsSink::current().setDistinctId(id);
}

std::string KQDa::timestampToTimeString2(int64_t t, int layout) {
    if (layout != kDuration) return timetToTimeString2(t, layout);
    // Clamped before the cast, which would otherwise cut off high bits: -5 counts as 0, and
    // 3000000000 as 2147483647.
    return countDownText(static_cast<int32_t>(std::clamp<int64_t>(t, 0, INT32_MAX)));
}

std::string KQDa::dateFormat(int32_t t) {
    // Uses the device's time zone: 0 reads "1970-01-01 08:00:00" at UTC+8.
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(t));
}
