/*
 * Judges the service's group and stage records against the server clock and the player's history,
 * and words their opening times. A group's state joins its time and its conditions, time first;
 * for a stage the caller asks about time and conditions separately. Groups and stages share one
 * matcher for hours, weekdays and month days, but only groups also apply their dates to those
 * models. Conditions and stars read the global history and tables, so these must be loaded before
 * the call.
 */
#include "ui/challenge/StageRules.h"

#include <fmt/format.h>

#include <ctime>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "net/KQDa.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace challenge {
namespace {

// Records give times in milliseconds while ServerClock::now is in seconds. Dividing as a double
// keeps the fraction: 1700000000500 becomes 1700000000.5.
constexpr double kMillis = 1000;
constexpr const char* kFullWidthComma = "，";

/// "time_model" of groups and stages.
enum TimeModel { kWholeRange = 1, kDaily = 2, kWeekly = 3, kMonthly = 4, kFromStart = 5 };
/// "type" of an open condition.
enum Condition {
    kAlways = 1,
    kStageCleared = 2,
    kFlagOn = 3,
    kGeneralLevel = 4,
    kArmySize = 5,
    kItemCount = 6,
    kGold = 7,
    kSpecialItem = 8
};
/// "model" of a star.
enum StarModel { kFlagStar = 1, kNumberStar = 2 };

// An empty list holds no value, so a daily, weekly or monthly rule without slots is never open.
bool holdsSlot(const Json::Value& slots, int value) {
    for (int i = 0; i < js::size(slots); ++i)
        if (js::asInt(js::at(slots, i)) == value) return true;
    return false;
}

// The whole-range and from-start models have no slots and would come out as closed here, so
// callers deal with them first. An unknown model is closed as well.
bool slotMatches(int model, const Json::Value& slots, const ServerClock& clock) {
    switch (model) {
        case kDaily: return holdsSlot(slots, clock.hourInChina());
        case kWeekly: return holdsSlot(slots, clock.week());
        case kMonthly: return holdsSlot(slots, clock.day());
        default: return false;
    }
}

double seconds(const Json::Value& record, std::string_view key) {
    return js::getDouble(record, key) / kMillis;
}

/// A flag that was never set is off; reading it leaves it unset.
bool isFlagOn(int number) {
    const auto found = history->bool_variables.find(number);
    return found != history->bool_variables.end() && found->second;
}

// "cond_id" changes its meaning with "type": a stage, a flag, a general, an item or a special
// item. An unknown type is unmet and so keeps the whole list of conditions unmet.
bool isMet(const Json::Value& condition) {
    const int id = js::getInt(condition, "cond_id"), amount = js::getInt(condition, "cond_num");
    switch (js::getInt(condition, "type")) {
        case kAlways: return true;
        case kStageCleared:
            return std::ranges::any_of(history->ptrGkState, [id](const GkState& stage) {
                return stage.gkid == id && stage.openState == GkState::kCleared;
            });
        case kFlagOn: return isFlagOn(id);
        case kGeneralLevel:
            // "cond_id" counts generals from 1 and actorId from 0, so 8 looks for actorId 7. The
            // first match decides by its level; a general outside the army fails whatever level is
            // asked.
            for (const HistoryActor* general : history->armyActors())
                if (general->actorId + 1 == id) return general->GetActorLv() >= amount;
            return false;
        case kArmySize: return history->army.size() >= amount;
        // Ordinary items are shifted by one like the generals; the special items below are looked
        // up by "cond_id" itself.
        case kItemCount: return history->getgoodnum(id - 1) >= amount;
        case kGold: return history->GetGold() >= amount;
        case kSpecialItem: {
            // A special item without a row counts as 0 held, which still meets an amount of 0.
            const int* held = qvData->specialItemCounts.row(id);
            return (held ? *held : 0) >= amount;
        }
        default: return false;
    }
}

std::string windowText(const Json::Value& record) {
    const auto at = [&](std::string_view key) {
        return KQDa::timestampToTimeString2(static_cast<int64_t>(seconds(record, key)), KQDa::kMonthDayAndTime);
    };
    return at("start_time") + " - " + at("end_time");
}

}  // namespace

int ServerClock::hourInChina() const {
    // The zone offset is added before the split into UTC parts, so the device's own time zone has
    // no influence on the hour.
    const auto instant = static_cast<std::time_t>(static_cast<int64_t>(now) + kServiceZoneOffset);
    std::tm parts{};
    gmtime_r(&instant, &parts);
    return parts.tm_hour;
}

// The weekday and the month day are read as the service sent them, not worked out from `now`, so a
// change of `now` alone does not move them.
int ServerClock::week() const {
    return js::getInt(timeDate, "week");
}

int ServerClock::day() const {
    return js::getInt(timeDate, "day");
}

TimeState checkStageIsTime(const Json::Value& group, const ServerClock& clock) {
    constexpr int kTimedDisplay = 2;
    if (js::getInt(group, "display_model") != kTimedDisplay) return TimeState::Open;
    // Both ends belong to the window: a group is still open at exactly its "end_time".
    if (clock.now > seconds(group, "end_time") || clock.now < seconds(group, "start_time"))
        return TimeState::OutsideDates;
    const int model = js::getInt(group, "time_model");
    if (model == kWholeRange || model == kFromStart) return TimeState::Open;
    // A slot stands for its whole hour or day. With daily slots [9, 10] a group is open at 10:59
    // and OutsideHours at 11:00.
    return slotMatches(model, js::getArray(group, "time_limit"), clock) ? TimeState::Open : TimeState::OutsideHours;
}

// Each condition adds 1 when met, so 2 met out of 3 is not enough.
bool checkStageIsCondition(const Json::Value& conditions) {
    int met = 0;
    for (int i = 0; i < js::size(conditions); ++i) met += isMet(js::at(conditions, i));
    return met >= js::size(conditions);
}

GroupState checkStageIsOpen(const Json::Value& group, const ServerClock& clock) {
    const bool conditionsMet = checkStageIsCondition(js::getArray(group, "open_condition"));
    switch (checkStageIsTime(group, clock)) {
        case TimeState::OutsideDates: return GroupState::OutsideDates;
        case TimeState::OutsideHours: return GroupState::OutsideHours;
        case TimeState::Open: break;
    }
    return conditionsMet ? GroupState::Open : GroupState::ConditionsUnmet;
}

std::string describeOpenTime(const Json::Value& group) {
    const Json::Value& slots = js::getArray(group, "time_limit");
    switch (js::getInt(group, "time_model")) {
        case kDaily: return LL("关卡组开启时间：每日") + hourSpan(slots);
        case kWeekly: return LL("关卡组开启时间：每周") + joinedSlots(slots);
        case kMonthly: return checkedFormat(LL("关卡组开启时间：每月%s号"), joinedSlots(slots));
        default: return {};
    }
}

// Only two models look at `window`: the whole range uses both ends, inclusive, and from-start uses
// the start and never closes. A daily, weekly or monthly stage goes by its own slots alone,
// whatever the dates in `window`.
bool isStageOpenInTime(const Json::Value& stage, const Json::Value& window, const ServerClock& clock) {
    const int model = js::getInt(stage, "time_model");
    if (model == kWholeRange)
        return seconds(window, "start_time") <= clock.now && clock.now <= seconds(window, "end_time");
    if (model == kFromStart) return clock.now >= seconds(window, "start_time");
    return slotMatches(model, js::getArray(stage, "time_limit"), clock);
}

int countStars(const Json::Value& stars) {
    int lit = 0;
    for (int i = 0; i < js::size(stars); ++i) {
        const Json::Value& star = js::at(stars, i);
        const int number = js::getInt(star, "var");
        const int model = js::getInt(star, "model");
        // "var" is a flag number for one model and a variable number for the other, where the
        // variable must reach "varvalue". With a flag that is on, a variable at 4 of 5 and another
        // at 5 of 5, the result is 2. An unknown model adds nothing.
        if (model == kFlagStar) lit += isFlagOn(number);
        if (model == kNumberStar) lit += history->peekVar(number) >= js::getInt(star, "varvalue");
    }
    return lit;
}

std::optional<std::string> stageOpenTimeText(const Json::Value& stage) {
    const Json::Value& slots = js::getArray(stage, "time_limit");
    switch (js::getInt(stage, "time_model")) {
        case kWholeRange: return checkedFormat(LL("guanqiashijians"), windowText(stage));
        case kDaily: return checkedFormat(LL("guanqiashijianmeiris"), js::size(slots) ? hourSpan(slots) : "");
        case kWeekly: return checkedFormat(LL("guanqiashijianmeizhous"), joinedSlots(slots));
        case kMonthly: return checkedFormat(LL("guanqiashijianmeiyues"), joinedSlots(slots));
        case kFromStart: return LL("guanqiashijianyongjiukaiqi");
        default: return std::nullopt;
    }
}

std::string groupOpenTimeText(const Json::Value& group) {
    const bool forever = js::getInt(group, "time_model") == kFromStart;
    return checkedFormat(LL(forever ? "guanqiazushijianyongjiukaiqi" : "guanqiazushijians"), windowText(group));
}

std::string joinedSlots(const Json::Value& slots) {
    std::string text;
    for (int i = 0; i < js::size(slots); ++i)
        text += (i > 0 ? kFullWidthComma : "") + std::to_string(js::asInt(js::at(slots, i)));
    return text;
}

std::string hourSpan(const Json::Value& slots) {
    // Without this check the last slot would be sought at index -1.
    if (js::size(slots) == 0) return {};
    // The last slot runs to the end of its hour, hence the + 1: [23] gives "23:00 - 24:00".
    return fmt::format("{}:00 - {}:00", js::asInt(js::at(slots, 0)), js::asInt(js::at(slots, js::size(slots) - 1)) + 1);
}

}  // namespace challenge
