#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The sample's timed events (the towers, the world boss, the decisive battle, the funds, the fairs, the group buy, the
/// treasure hunt and the recharge activities) are dated around one week of June 2025, the week of the repeatable runs'
/// clock. A reader of those tables moves their dates by whole weeks, from that week to the week its own clock is in, so
/// that a game on any later day finds them where a repeatable run does, on the same weekdays and hours. The tables keep
/// their dates absolute, and so does everything read from them. Rows dated far from that week, such as the boards that
/// run for years or a season over long ago, stay as they are.
namespace sample_dates {

/// Monday 2 June 2025, 00:00 in China time (16:00 UTC the day before), whose weeks the tables' dates and the
/// services' days keep: a clock early on a Monday there is in the sample's week, not in the one before.
inline constexpr int64_t kAnchorWeek = 1'748'793'600;
inline constexpr int64_t kWeek = 7 * 86'400;

namespace detail {

/// A row whose dates all lie within this of the sample's week moves; the sample's farthest is some ten weeks away.
constexpr int64_t kReach = 26 * kWeek;
constexpr int64_t kMillis = 1000;

enum class Form { Text, Seconds, Milliseconds };

struct DatedTable {
    std::string_view name;
    Form form;
    std::array<const char*, 4> fields;
};

constexpr std::array kDatedTables{
    DatedTable{"dic_tower", Form::Text, {"start_time", "end_time"}},
    DatedTable{"dic_worldboss_info", Form::Text, {"start_time", "end_time"}},
    DatedTable{"challenge_decisive", Form::Milliseconds, {"startTime", "endTime"}},
    DatedTable{"welfare", Form::Text, {"startTime", "endTime"}},
    DatedTable{"credits_exchange", Form::Seconds, {"beginTime", "endTime"}},
    DatedTable{"group_buy", Form::Text, {"buyBegin", "buyEnd", "rebateBegin", "rebateEnd"}},
    DatedTable{"pay_activities", Form::Text, {"payBegin", "payEnd", "rewardBegin", "rewardEnd"}},
    DatedTable{"day_pay_activities", Form::Text, {"payBegin", "payEnd", "rewardBegin", "rewardEnd"}},
    DatedTable{"treasure_hunt", Form::Text, {"startTime", "endTime"}},
    DatedTable{"pop_gift", Form::Text, {"start_time", "end_time"}},
    DatedTable{"ranking_boards", Form::Text, {"start", "end"}},
};

inline bool isNear(int64_t seconds) {
    return seconds > kAnchorWeek - kReach && seconds < kAnchorWeek + kWeek + kReach;
}

/// Read as if it were UTC: a move by whole weeks is the same in any zone.
inline std::optional<int64_t> secondsOf(const std::string& text) {
    std::tm parts{};
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &rest) != 6)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&parts));
}

inline std::string textOf(int64_t seconds) {
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&moment, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

/// The date's seconds, when the value is one in that form.
inline std::optional<int64_t> secondsOf(const nlohmann::json& value, Form form) {
    if (form == Form::Text) return value.is_string() ? secondsOf(value.get<std::string>()) : std::nullopt;
    if (!value.is_number_integer()) return std::nullopt;
    return form == Form::Milliseconds ? value.get<int64_t>() / kMillis : value.get<int64_t>();
}

inline void moveRow(nlohmann::json& row, const DatedTable& table, int64_t weeks) {
    std::vector<nlohmann::json*> dates;
    for (const char* field : table.fields) {
        if (!field || !row.contains(field)) continue;
        nlohmann::json& value = row[field];
        if (value.is_string() && value.get<std::string>().empty()) continue;
        const std::optional<int64_t> seconds = secondsOf(value, table.form);
        if (!seconds || !isNear(*seconds)) return;
        dates.push_back(&value);
    }
    const int64_t by = weeks * kWeek;
    for (nlohmann::json* value : dates) switch (table.form) {
            case Form::Text: *value = textOf(*secondsOf(value->get<std::string>()) + by); break;
            case Form::Seconds: *value = value->get<int64_t>() + by; break;
            case Form::Milliseconds: *value = value->get<int64_t>() + by * kMillis; break;
        }
}

}  // namespace detail

/// The whole weeks from the sample's week to the week that `now` is in; none before it, as the sample's events are
/// then still to come.
inline int64_t weeksFor(int64_t now) {
    return now < kAnchorWeek ? 0 : (now - kAnchorWeek) / kWeek;
}

/// Moves the dates of one row, "YYYY-MM-DD HH:MM:SS" each: all of them, or none when one is not such a date or lies
/// far from the sample's week. An empty one is no date and stays.
inline void moveTexts(std::initializer_list<std::string*> dates, int64_t weeks) {
    using namespace detail;
    if (weeks == 0) return;
    for (const std::string* date : dates) {
        if (date->empty()) continue;
        const std::optional<int64_t> seconds = secondsOf(*date);
        if (!seconds || !isNear(*seconds)) return;
    }
    for (std::string* date : dates)
        if (!date->empty()) *date = textOf(*secondsOf(*date) + weeks * kWeek);
}

/// Moves the dates of the rows of the sample's table of that name, in the form that the table gives them; the rows
/// of any other table stay as they are.
inline void moveTable(std::string_view table, nlohmann::json& rows, int64_t weeks) {
    using namespace detail;
    if (weeks == 0 || !rows.is_array()) return;
    for (const DatedTable& dated : kDatedTables)
        if (dated.name == table)
            for (nlohmann::json& row : rows)
                if (row.is_object()) moveRow(row, dated, weeks);
}

}  // namespace sample_dates
