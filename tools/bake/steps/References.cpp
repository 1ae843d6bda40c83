// The check that whatever a table, layout or scene refers to exists.
#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "../Steps.h"
#include "../Variant.h"
#include "../art/Expression.h"

namespace bake {
namespace {

using nlohmann::json;

fs::path tableFile(const Plan& plan, const std::string& column) {
    return plan.sample.source / "json" / (column.substr(0, column.find('.')) + ".json");
}

/// Calls `visit(value, place)` for every value of a "table.field" column; a text such as "3,15,40" is a list.
template <class Visit>
void forEachValue(const Plan& plan, const std::string& column, const Visit& visit) {
    const fs::path file = tableFile(plan, column);
    if (!fs::exists(file)) return;
    const std::string field = column.substr(column.find('.') + 1);
    int number = 0;
    for (const json& row : parseJson(file)) {
        const std::string place = fmt::format("{}: row {}, \"{}\"", file.string(), ++number, field);
        if (!row.is_object() || !row.contains(field)) continue;
        const json& cell = row[field];
        for (const auto& value : split(cell.is_string() ? cell.get<std::string>() : cell.dump(), ','))
            if (!trimmed(value).empty()) visit(trimmed(value), place);
    }
}

/// A rule is `table.field -> TARGET [unless CONDITION]`; TARGET is `table.field [VALUE]` or `file NAME`.
void applyRule(Plan& plan, const SourceLine& rule) {
    const auto unless = rule.text.find(" unless ");
    const auto parts = words(rule.text.substr(0, unless));
    if (parts.size() < 3 || parts.size() > 4 || parts[1] != "->")
        throw BakeError(rule.place, "expected 'table.field -> table.field' or 'table.field -> file NAME'");
    const std::string pattern = parts.size() == 4 ? parts[3] : "$v";
    forEachValue(plan, parts[0], [&](const std::string& value, const std::string& place) {
        try {
            Scope scope;
            scope.set("v", value);
            if (unless != std::string::npos && scope.test(rule.text.substr(unless + sizeof("unless ")))) return;
            if (parts[2] == "file")
                plan.requireFile(scope.expand(pattern), place);
            else
                plan.references.push_back({Reference::Kind::Id, parts[2], scope.expand(pattern), place});
        } catch (const std::invalid_argument& error) {
            throw BakeError(place, error.what());
        }
    });
}

/// Looks where the game's search paths look.
bool fileExists(const Plan& plan, const std::string& name) {
    const std::string game = plan.sample.target + "/", shared = plan.shared.target + "/";
    const std::string folders[] = {
        "",   shared,        shared + "general_ui/", shared + "GameHall/", shared + "BigMap_gostir/",
        game, game + "img/", game + "img/newgift/",  game + "img/PopGift/"};
    return plan.sheetFrames.contains(name) ||
           std::ranges::any_of(folders, [&](const std::string& folder) { return plan.makes(folder + name); });
}

}  // namespace

void planTables(Plan& plan) {
    for (const char* folder : {"json", "jsonMap"})
        for (const auto& file : filesUnder(plan.sample.source / folder, ".json"))
            if (!json::accept(readFile(file))) parseJson(file);
    for (const auto& file : filesUnder(plan.sample.source / "references", ".txt"))
        for (const auto& rule : readLines(file)) applyRule(plan, rule);
}

std::vector<std::string> brokenReferences(const Plan& plan) {
    std::map<std::string, std::set<std::string>> columns;
    const auto hasId = [&](const Reference& reference) {
        const auto [column, isNew] = columns.try_emplace(reference.name);
        auto& ids = column->second;
        if (isNew) forEachValue(plan, reference.name, [&](const std::string& id, const auto&) { ids.insert(id); });
        return ids.contains(reference.value);
    };

    std::vector<std::string> broken;
    for (const Reference& reference : plan.references) {
        const auto& [kind, name, value, place] = reference;
        if (kind == Reference::Kind::File && !fileExists(plan, name))
            broken.push_back(fmt::format("{}: there is no file \"{}\"", place, name));
        if (kind == Reference::Kind::String && !plan.stringKeys.contains(name))
            broken.push_back(fmt::format("{}: there is no string \"{}\"", place, name));
        if (kind == Reference::Kind::Id && !hasId(reference))
            broken.push_back(fmt::format("{}: {} has no {}", place, name, value));
    }
    return broken;
}

}  // namespace bake
