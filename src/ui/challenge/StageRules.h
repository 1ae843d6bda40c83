#pragma once

#include <json/value.h>

#include <optional>
#include <string>

/// The rules of the records that the service sends for the challenge stages: when a group or a stage is open, whether
/// its conditions are met, and how many of its stars are lit. Records are read tolerantly: a missing key is 0, empty
/// text or an empty array. They change nothing.
namespace challenge {

/// The server's clock as the stage-group answer gave it: seconds, and its own weekday and day of the month.
struct ServerClock {
    double now = 0;
    Json::Value timeDate;

    int hourInChina() const;
    int week() const;
    int day() const;
};

/// How a stage-group list shows a group.
enum class GroupState { Open = 0, ConditionsUnmet = 1, OutsideDates = 2, OutsideHours = 3 };
/// Of a group's time alone.
enum class TimeState { Open = 0, OutsideDates = 1, OutsideHours = 2 };

/// A group's time: the hours, weekdays and month days count only for "display_model" 2, and only within its dates.
TimeState checkStageIsTime(const Json::Value& group, const ServerClock& clock);
/// Every condition of "open_condition" is met; an empty list is.
bool checkStageIsCondition(const Json::Value& conditions);
/// The time decides first, whatever the conditions.
GroupState checkStageIsOpen(const Json::Value& group, const ServerClock& clock);
/// Why a group is closed at this hour or day; empty for a rule without hours or days.
std::string describeOpenTime(const Json::Value& group);

/// A stage's own rule of "time_model" and "time_limit", with the start and end taken from `window` (the stage or its
/// group, as the caller needs).
bool isStageOpenInTime(const Json::Value& stage, const Json::Value& window, const ServerClock& clock);
/// How many of "star" are met; they light from the first star on.
int countStars(const Json::Value& stars);

/// The stage detail's line about its open time, from the stage's own rule; nothing for an unknown rule.
std::optional<std::string> stageOpenTimeText(const Json::Value& stage);
/// The group header's line: its dates, or that it never closes.
std::string groupOpenTimeText(const Json::Value& group);

/// "1，3，5": the full-width comma of the game's texts.
std::string joinedSlots(const Json::Value& slots);
/// "9:00 - 11:00" for the hours [9, 10]: the list is one run of hours, so only its ends count.
std::string hourSpan(const Json::Value& slots);

}  // namespace challenge
