#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a field of one table names in another, said once: the bake stops on a row that names what the other table
/// lacks, and the hall refuses a module's version for it, where the game would find no such row and read its own
/// default, a general of no job or a stage of no general.
namespace tables {

struct TableReference {
    /// "dic_hero.jobid": the field whose value, or each number of whose text such as "3,15,40", names a row
    std::string_view from;
    /// "dic_job.jobid": the field of the named row that holds the value
    std::string_view to;
    /// The values that name nothing on purpose: "0" for 0, ">=900" for 900 and above; empty when every value names a
    /// row.
    std::string_view none = {};
};

inline constexpr TableReference kTableReferences[] = {
    {"dic_hero.jobid", "dic_job.jobid"},
    {"dic_hero.seid", "dic_seid.seid", "0"},
    {"dic_hero.killid", "dic_kill_txt.killid", "0"},
    {"dic_hero.weapon_id", "dic_item.good_id", "0"},
    {"dic_hero.coat_id", "dic_item.good_id", "0"},
    {"dic_hero.assist_id", "dic_item.good_id", "0"},
    {"dic_heroinfo.hid", "dic_hero.hid"},

    {"dic_job.atkid", "dic_atk_se.atk_id"},
    {"dic_job.seid", "dic_seid.seid", "0"},
    {"dic_jobSkill.jobid", "dic_job.jobid"},
    {"dic_jobSkill.skid", "dic_skill.skid", "0"},

    {"dic_item.itid", "dic_itemType.itid", ">=900"},
    {"dic_item.seid", "dic_seid.seid", "0"},
    {"dic_suitinfo.suit", "dic_item.good_id"},
    {"dic_suiteffect.effect_seid", "dic_seid.seid"},
    {"dic_meritorious.good_id", "dic_item.good_id"},

    {"dic_skill.atkid", "dic_atk_se.atk_id"},
    {"dic_skill.mpid", "dic_mp_se.atk_id"},
    {"dic_skill.skill_act", "dic_skill_act.skillactid"},

    {"dic_spid.seid", "dic_seid.seid", "0"},
    {"dic_gk.hid", "dic_hero.hid", "0"},
    {"dic_tujian_wujiang.hid", "dic_hero.hid"},
    {"dic_tujian_zhuangbei.good_id", "dic_item.good_id"},
    {"dic_tujian_daoju.good_id", "dic_item.good_id"},

    {"dic_hecheng.hecheng", "dic_item.good_id"},
    {"dic_hecheng.good_id", "dic_item.good_id"},
    {"dic_hecheng.coproduct", "dic_item.good_id"},
};

/// The fields of a general's level, which counts from 1 to the MAX_ACTOR_LEVEL of const.json: the game looks up the
/// experience of each level in a table that ends there.
inline constexpr std::string_view kLevelFields[] = {"dic_hero.level"};

/// "dic_hero" of "dic_hero.jobid".
constexpr std::string_view tableOf(std::string_view column) {
    return column.substr(0, column.find('.'));
}
/// "jobid" of "dic_hero.jobid".
constexpr std::string_view fieldOfColumn(std::string_view column) {
    return column.substr(column.find('.') + 1);
}

/// Whether the entry names nothing on purpose.
inline bool namesNone(const TableReference& reference, std::string_view entry) {
    if (reference.none.empty()) return false;
    long long value = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    if (error != std::errc() || end != entry.data() + entry.size()) return false;
    std::string_view none = reference.none;
    const bool orAbove = none.starts_with(">=");
    if (orAbove) none.remove_prefix(2);
    long long bound = 0;
    std::from_chars(none.data(), none.data() + none.size(), bound);
    return orAbove ? value >= bound : value == bound;
}

/// The entries that a value written as text names, such as "3,15,40", each without the blanks around it; none of "".
inline std::vector<std::string> entriesOfText(std::string_view text) {
    std::vector<std::string> entries;
    if (text.find_first_not_of(' ') == std::string_view::npos) return entries;
    while (true) {
        const std::size_t comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        const std::size_t first = entry.find_first_not_of(' '), last = entry.find_last_not_of(' ');
        entries.emplace_back(first == std::string_view::npos ? std::string_view()
                                                             : entry.substr(first, last - first + 1));
        if (comma == std::string_view::npos) return entries;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace tables
