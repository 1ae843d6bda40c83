// The challenges that the Trials offer, as the service hands them out: each plays a stage row of a challenge's kind,
// in a group that the groups table lists, and fixes generals that the army can hold.
#include "Challenges.h"

#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "../TableRows.h"
#include "../Variant.h"

namespace bake {
namespace {

using nlohmann::json;

/// The kinds of stage row that the Trials can play: the game gives a scene the menu of its row's kind.
constexpr int kChallengeStage = 2, kLockedChallengeStage = 3;
/// The kind of an open condition that always holds.
constexpr int kAlwaysOpen = 1;
/// The story whose menu is the first to offer the Trials.
constexpr int kFirstStory = 0;
/// The lists of generals of a challenge, by hid: the general's id + 1.
constexpr const char* kGeneralLists[] = {"fix_hid", "avoid_hid"};

json rowsOf(const fs::path& file) {
    if (!fs::exists(file)) return json::array();
    const json rows = parseJson(file);
    return rows.is_array() ? rows : json::array();
}

/// The names of dic_hero by hid.
std::map<int, std::string> generalNames(const fs::path& tables) {
    std::map<int, std::string> names;
    for (const json& row : rowsOf(tables / "dic_hero.json"))
        if (row.is_object() && row.value("hid", json()).is_number_integer())
            names[row["hid"].get<int>()] = row.value("name", json()).is_string() ? row["name"].get<std::string>() : "";
    return names;
}

/// Whether a challenge or its group opens only once a condition holds, such as a stage cleared or a general's level,
/// beyond the one that always holds.
bool waits(const json& row) {
    const json& conditions = row.value("open_condition", json::array());
    return conditions.is_array() && std::ranges::any_of(conditions, [](const json& condition) {
               return !condition.is_object() || condition.value("type", json()) != kAlwaysOpen;
           });
}

}  // namespace

std::vector<std::string> challengeWarnings(const fs::path& tables, const std::map<int, int>& stageTypes,
                                           const Armies& armies) {
    const fs::path file = tables / "challenge_stages.json";
    const json rows = rowsOf(file);
    if (rows.empty()) return {};
    std::map<long long, json> groups;  // by gpid
    for (const json& group : rowsOf(tables / "challenge_groups.json"))
        if (group.is_object() && group.value("gpid", json()).is_number_integer())
            groups.emplace(group["gpid"].get<long long>(), group);
    const std::map<int, std::string> generals = generalNames(tables);
    const std::vector<RowLines> lines = rowLinesOf(readFile(file));

    std::vector<std::string> warnings;
    for (std::size_t number = 0; number < rows.size(); ++number) {
        const json& row = rows[number];
        if (!row.is_object()) continue;
        const auto place = [&](const std::string& field) { return fieldPlace(file, lines, number, field); };

        const json& stage = row.value("gkid", json());
        const int scene = stage.is_number_integer() ? stage.get<int>() - 1 : -1;
        const auto type = stageTypes.find(scene);
        if (type == stageTypes.end())
            throw BakeError(place("gkid"), fmt::format("json/dic_gk.json has no stage {}, and the Trials would offer "
                                                       "a challenge that leads nowhere",
                                                       stage.dump()));
        if (type->second != kChallengeStage && type->second != kLockedChallengeStage)
            throw BakeError(
                place("gkid"),
                fmt::format("stage {} is of type {} in json/dic_gk.json, not a challenge's (2), and the game gives a "
                            "scene the menu of its row's kind: the Trials would start the battle of scene {} from the "
                            "menu of {}; give the challenge a stage row of its own, with \"type\": 2",
                            stage.dump(), type->second, scene, type->second == 1 ? "a chapter" : "another kind"));

        const json& group = row.value("gpid", json());
        if (!group.is_number_integer() || !groups.contains(group.get<long long>()))
            throw BakeError(place("gpid"),
                            fmt::format("json/challenge_groups.json has no gpid {}, and the Trials show a challenge "
                                        "only in its group: this one would never be offered",
                                        group.dump()));

        for (const char* field : kGeneralLists) {
            if (!row.contains(field)) continue;
            const json& list = row[field];
            if (!list.is_array())
                throw BakeError(place(field),
                                fmt::format("the game reads {} as a list of generals' hids, as [1, 4], and {} as no "
                                            "list at all, so that the challenge would {} nobody: write [{}]",
                                            field, list.dump(), field == std::string("fix_hid") ? "fix" : "bar",
                                            list.is_string() ? list.get<std::string>() : list.dump()));
            for (const json& hid : list) {
                if (!hid.is_number_integer() || !generals.contains(hid.get<int>()))
                    throw BakeError(place(field), fmt::format("dic_hero has no hid {}", hid.dump()));
                const int general = hid.get<int>() - 1;
                if (field != std::string("fix_hid")) continue;
                const std::string& name = generals.at(hid.get<int>());
                if (const auto leaves = armies.leaving.find(general); leaves != armies.leaving.end())
                    warnings.push_back(fmt::format(
                        "{}: {} (hid {}) is fixed here, and {} lets him go from the army: once he has left, the "
                        "challenge fixes nobody in his place and marches without him",
                        place(field), name, hid.get<int>(), fs::path(leaves->second).filename().string()));
                else if (const auto joins = armies.joining.find(general); joins == armies.joining.end())
                    warnings.push_back(
                        fmt::format("{}: {} (hid {}) is fixed here, and no scene has him join the "
                                    "army: the challenge would fix nobody in his place",
                                    place(field), name, hid.get<int>()));
                // The Trials open from the first story's menu on, with the army that it has joined, unless a
                // condition of the challenge or its group waits for more.
                else if (!armies.sureAt(kFirstStory).contains(general) && !waits(row) &&
                         !waits(groups.at(group.get<long long>())))
                    warnings.push_back(fmt::format(
                        "{}: {} (hid {}) is fixed here, and joins the army only at {}, while the Trials offer the "
                        "challenge from the first story's menu on: a player who opens it before he joins would find "
                        "it fixing nobody in his place; fix a general of the first story's army, or leave fix_hid "
                        "empty",
                        place(field), name, hid.get<int>(), fs::path(joins->second).filename().string()));
            }
        }
    }
    return warnings;
}

}  // namespace bake
