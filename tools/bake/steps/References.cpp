// The check that whatever a table, layout or scene refers to exists.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "../ContentRanges.h"
#include "../Steps.h"
#include "../TableRows.h"
#include "../Variant.h"
#include "../art/Expression.h"
#include "../scene/SceneNames.h"
#include "data/codes/EffectValues.h"
#include "data/tables/FileReferences.h"
#include "data/tables/TableFields.h"
#include "data/tables/TableReferences.h"
#include "data/tables/TableValues.h"

namespace bake {
namespace {

using nlohmann::json;

/// In "buyid", the number of the first consumable item.
constexpr int kFirstSupplyNumber = 500;

fs::path tableFile(const Plan& plan, const std::string& column) {
    return plan.sample.source / "json" / (column.substr(0, column.find('.')) + ".json");
}

/// True for a text that the game reads as a list of numbers, such as "3,15,40": one comma at least, and nothing but
/// numbers between the commas.
bool isNumberList(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return false;
    return std::ranges::all_of(split(text, ','), [](const std::string& entry) {
        const std::string number = trimmed(entry);
        const char* start = number.data() + (number.starts_with('-') ? 1 : 0);
        return std::all_of(start, number.data() + number.size(), [](char c) { return c >= '0' && c <= '9'; });
    });
}

/// The entries of a cell, which a text such as "3,15,40" holds as a list. The game reads an empty entry of a list
/// ("2,4,,6") as one more entry, so that those after it stand in other places: a shop would lose goods and show
/// another twice.
std::vector<std::string> listEntries(const json& cell, const std::string& place) {
    const std::string text = cell.is_string() ? cell.get<std::string>() : cell.dump();
    std::vector<std::string> entries;
    for (const std::string& entry : split(text, ',')) entries.push_back(trimmed(entry));
    if (entries.size() < 2) return entries.size() == 1 && entries[0].empty() ? std::vector<std::string>{} : entries;
    if (const auto empty = std::ranges::find(entries, ""); empty != entries.end())
        throw BakeError(place, fmt::format("entry {} of the list \"{}\" is empty, and the game would read the entries "
                                           "after it out of place: take out the comma too many",
                                           empty - entries.begin() + 1, text));
    return entries;
}

/// Every list of numbers in every row of a table reads whole, whether a check of the bake reads it or only the game.
void requireWholeLists(const fs::path& file) {
    const json rows = parseJson(file);
    if (!rows.is_array()) return;
    std::vector<RowLines> lines;
    for (std::size_t number = 0; number < rows.size(); ++number) {
        if (!rows[number].is_object()) continue;
        for (const auto& [field, value] : rows[number].items()) {
            if (!value.is_string() || !isNumberList(value.get<std::string>())) continue;
            if (lines.empty()) lines = rowLinesOf(readFile(file));
            listEntries(value, fmt::format("{}:{}: row {}, \"{}\"", file.string(), lineOf(lines, number, field),
                                           number + 1, field));
        }
    }
}

/// Calls `visit(value, place)` for every value of a "table.field" column; a text such as "3,15,40" is a list.
template <class Visit>
void forEachValue(const Plan& plan, const std::string& column, const Visit& visit) {
    const fs::path file = tableFile(plan, column);
    if (!fs::exists(file)) return;
    const std::string field = column.substr(column.find('.') + 1);
    const std::vector<RowLines> lines = rowLinesOf(readFile(file));
    std::size_t number = 0;
    for (const json& row : parseJson(file)) {
        int line = 0;
        if (number < lines.size()) {
            const auto found = lines[number].fields.find(field);
            line = found != lines[number].fields.end() ? found->second : lines[number].row;
        }
        const std::string place = fmt::format("{}:{}: row {}, \"{}\"", file.string(), line, ++number, field);
        if (!row.is_object() || !row.contains(field)) continue;
        for (const std::string& value : listEntries(row[field], place)) visit(value, place);
    }
}

/// `table.field counts rows from N`: the game finds a row of the table by its place, so row n (from 1) holds the
/// id N + n - 1, and an id out of place would hand other rows' values to whoever asks for it.
void requireIdsInPlace(const std::string& column, const std::string& first, const SourceLine& rule, const Plan& plan) {
    int firstId = 0;
    const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), firstId);
    if (error != std::errc() || end != first.data() + first.size())
        throw BakeError(rule.place, "expected 'table.field counts rows from NUMBER'");
    const fs::path file = tableFile(plan, column);
    if (!fs::exists(file)) return;
    const std::string field = column.substr(column.find('.') + 1);
    const std::vector<RowLines> lines = rowLinesOf(readFile(file));
    const json rows = parseJson(file);
    for (std::size_t number = 0; number < rows.size(); ++number) {
        const json& row = rows[number];
        const long long expected = firstId + static_cast<long long>(number);
        const json* id = row.is_object() && row.contains(field) ? &row[field] : nullptr;
        if (id && id->is_number_integer() && id->get<long long>() == expected) continue;
        throw BakeError(
            fmt::format("{}:{}: row {}, \"{}\"", file.string(), lineOf(lines, number, field), number + 1, field),
            fmt::format("is {}, where row {} needs \"{}\": {}; the game finds the rows of this table by "
                        "their place, so its ids follow one another from {}",
                        id ? id->dump() : "missing", number + 1, field, expected, firstId));
    }
}

/// A rule is `table.field -> TARGET [unless CONDITION]`, where TARGET is `table.field [VALUE]` or `file NAME`, or
/// `table.field counts rows from N`.
void applyRule(Plan& plan, const SourceLine& rule) {
    const auto unless = rule.text.find(" unless ");
    const auto parts = words(rule.text.substr(0, unless));
    if (parts.size() == 5 && parts[1] == "counts" && parts[2] == "rows" && parts[3] == "from")
        return requireIdsInPlace(parts[0], parts[4], rule, plan);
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

/// A number of a table that is one of the quantities keeps to its range, wherever content writes it.
void requireQuantity(const json& value, const tables::TableFields& table, const std::string& field,
                     const std::string& place, const ContentRanges& ranges) {
    if (!value.is_number_integer()) return;
    if (const auto quantity = ContentRanges::ofField(table.table, field))
        ranges.require(*quantity, value.get<long long>(), place, "this one is " + value.dump());
}

/// A field that the game does not read would leave what the author meant at 0, with no word: `jobd` for `jobid`
/// makes a general of the first job. A value that the game does not read as written does the same: "atk": "60" gives
/// a general no attack, and a general without his hid is none.
void requireDeclaredFields(const fs::path& file, const ContentRanges& ranges) {
    const tables::TableFields* declared = tables::fieldsOf(file.stem().string());
    if (!declared) return;
    const json rows = parseJson(file);
    // The game reads a file of another shape as no rows, and a row of another shape as one of zeros.
    if (!rows.is_array())
        throw BakeError(file.string(),
                        fmt::format("the game reads {} as a list of rows, and this is none", declared->table));
    std::vector<std::string> names;
    tables::forEachField(*declared, [&](const tables::Field& field) { names.emplace_back(field.name); });
    const std::vector<std::string_view> known(names.begin(), names.end());
    const std::vector<RowLines> lines = rowLinesOf(readFile(file));
    for (std::size_t number = 0; number < rows.size(); ++number) {
        if (!rows[number].is_object())
            throw BakeError(fmt::format("{}:{}: row {}", file.string(), lineOf(lines, number, ""), number + 1),
                            fmt::format("{} is not a row of fields, and the game would read it as a row of zeros",
                                        rows[number].dump()));
        for (const auto& [field, value] : rows[number].items()) {
            if (tables::declares(*declared, field)) {
                requireQuantity(value, *declared, field, fieldPlace(file, lines, number, field), ranges);
                continue;
            }
            throw BakeError(fmt::format("{}:{}: row {}", file.string(), lineOf(lines, number, field), number + 1),
                            fmt::format("the game reads no field \"{}\" of {}{}", field, declared->table,
                                        didYouMean(field, known)));
        }
        if (const auto fault = tables::rowFault(*declared, rows[number], number))
            throw BakeError(fieldPlace(file, lines, number, fault->field), fault->why);
    }
    for (std::size_t number = 0; number < lines.size(); ++number)
        for (const auto& [field, line] : lines[number].again)
            throw BakeError(fmt::format("{}:{}: row {}, \"{}\"", file.string(), line, number + 1, field),
                            fmt::format("this row has \"{}\" already on line {}, and the game would take only the "
                                        "last: write it once",
                                        field, lineOf(lines, number, field)));
    if (const auto repeated = tables::repeatedKey(*declared, rows))
        throw BakeError(
            fmt::format("{}:{}: row {}", file.string(), lineOf(lines, repeated->later, ""), repeated->later + 1),
            fmt::format("this row has the {} of row {}, and the game keeps {} rows by it: it would read "
                        "only this one",
                        repeated->key, repeated->earlier + 1, declared->table));
}

/// In a stage's "buyid", a number below 500 is the item with that good_id, and 500 the first consumable of the item
/// table, each number above it the consumable after; the game drops a number that names no item without a word.
/// A stage's goods without a price sell for nothing, which the game allows, so the bake warns of them once each.
void requireStageGoods(Plan& plan) {
    const fs::path stages = plan.sample.source / "json/dic_gk.json", items = plan.sample.source / "json/dic_item.json";
    if (!fs::exists(stages) || !fs::exists(items)) return;
    const json itemRows = parseJson(items);
    const auto consumable = [](const json& item) {
        const int type = item.is_object() ? item.value("itid", 0) : 0;
        return type == 998 || type == 999 || (type >= 900 && type <= 990);
    };
    const auto first = std::ranges::find_if(itemRows, consumable) - itemRows.begin();
    std::set<long long> unpriced;
    forEachValue(plan, "dic_gk.buyid", [&](const std::string& value, const std::string& place) {
        int number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size())
            throw BakeError(place, fmt::format("\"{}\" is not a number", value));
        const long long row = number >= kFirstSupplyNumber ? first + number - kFirstSupplyNumber : number - 1;
        if (row >= 0 && row < static_cast<long long>(itemRows.size())) {
            const json& item = itemRows[static_cast<std::size_t>(row)];
            if (item.is_object() && !item.contains("price") && unpriced.insert(row).second)
                plan.warnings.push_back(
                    fmt::format("{}: {} (good_id {}) has no \"price\" in dic_item, and the shop would give it away",
                                place, item.value("name", std::string("this item")), row + 1));
            return;
        }
        throw BakeError(place, number >= kFirstSupplyNumber
                                   ? fmt::format("{} names consumable {} from the first (good_id {}), but dic_item "
                                                 "has {} rows",
                                                 number, number - kFirstSupplyNumber + 1, first + 1, itemRows.size())
                                   : fmt::format("dic_item has no good_id {}", number));
    });
}

/// An effect of a type that reads a fixed number of values does nothing with another number, and the game warns of it
/// at each use.
void requireEffectValues(const Plan& plan) {
    const fs::path effects = plan.sample.source / "json/dic_seid.json";
    if (!fs::exists(effects)) return;
    const std::vector<RowLines> lines = rowLinesOf(readFile(effects));
    const json rows = parseJson(effects);
    for (std::size_t number = 0; number < rows.size(); ++number) {
        const json& row = rows[number];
        if (!row.is_object() || !row.value("type", json()).is_number_integer()) continue;
        const int type = row.value("type", 0);
        const int read = valuesRead(static_cast<Effect>(type));
        if (read == 0) continue;
        const std::string place = fmt::format("{}:{}: row {}, \"special_effe\"", effects.string(),
                                              lineOf(lines, number, "special_effe"), number + 1);
        const auto given = std::ssize(listEntries(row.value("special_effe", json()), place));
        if (given != read)
            throw BakeError(place, fmt::format("an effect of type {} reads {}, and this one has {}: the game would "
                                               "do nothing with it, and warn at each use",
                                               type, counted(read, "value", "values"), given));
    }
}

/// A general's "weapon_id", "coat_id" and "assist_id" fill the place that the item's kind names ("itpos" of its row of
/// dic_itemType: 1 a weapon, 2 a coat, 3 an assist); the game puts whatever the field names there, so that a spear
/// given as his coat would stand in for his armour.
void requireWornKinds(const Plan& plan) {
    const fs::path folder = plan.sample.source / "json";
    const fs::path generals = folder / "dic_hero.json", items = folder / "dic_item.json",
                   kinds = folder / "dic_itemType.json";
    if (!fs::exists(generals) || !fs::exists(items) || !fs::exists(kinds)) return;
    const json generalRows = parseJson(generals), itemRows = parseJson(items), kindRows = parseJson(kinds);
    if (!generalRows.is_array() || !itemRows.is_array() || !kindRows.is_array()) return;
    std::map<int, int> placeOfKind;
    for (const json& kind : kindRows)
        if (kind.is_object() && kind.value("itid", json()).is_number_integer())
            placeOfKind[kind["itid"].get<int>()] = kind.value("itpos", 0);
    const std::pair<const char*, int> places[] = {{"weapon_id", 1}, {"coat_id", 2}, {"assist_id", 3}};
    const char* names[] = {"", "weapon", "coat", "assist"};
    const std::vector<RowLines> lines = rowLinesOf(readFile(generals));
    for (std::size_t number = 0; number < generalRows.size(); ++number) {
        const json& general = generalRows[number];
        if (!general.is_object()) continue;
        for (const auto& [field, place] : places) {
            const json& value = general.value(field, json());
            if (!value.is_number_integer()) continue;
            const int id = value.get<int>();
            if (id < 1 || id > static_cast<int>(itemRows.size()) || !itemRows[id - 1].is_object()) continue;
            const json& item = itemRows[id - 1];
            const int kind = item.value("itid", 0);
            const auto found = placeOfKind.find(kind);
            if (found == placeOfKind.end() || found->second == place || found->second < 1 || found->second > 3)
                continue;
            throw BakeError(fmt::format("{}:{}: row {}, \"{}\"", generals.string(), lineOf(lines, number, field),
                                        number + 1, field),
                            fmt::format("{} (good_id {}) goes in the {}'s place, not the {}'s",
                                        item.value("name", std::string()), id, names[found->second], names[place]));
        }
    }
}

/// The scenes reach a general or an item by its name, and the game by the first row of that name: a second row of the
/// name would never be given, and the shop would show two of one name. Rows that are the same apart from their id are
/// one thing twice, and either serves.
void requireOwnNames(const Plan& plan, const std::string& column) {
    const fs::path file = tableFile(plan, column);
    if (!fs::exists(file)) return;
    const std::string id = column.substr(column.find('.') + 1);
    const json rows = parseJson(file);
    if (!rows.is_array()) return;
    const std::vector<RowLines> lines = rowLinesOf(readFile(file));
    const auto withoutId = [&](json row) {
        row.erase(id);
        return row;
    };
    std::map<std::string, std::size_t> firstOfName;
    for (std::size_t number = 0; number < rows.size(); ++number) {
        const json& row = rows[number];
        if (!row.is_object() || !row.value("name", json()).is_string()) continue;
        const std::string name = row["name"].get<std::string>(), inScenes = nameInScenes(name);
        const auto [first, isFirst] = firstOfName.try_emplace(inScenes, number);
        if (isFirst || withoutId(rows[first->second]) == withoutId(row)) continue;
        throw BakeError(
            fmt::format("{}:{}: row {}, \"name\"", file.string(), lineOf(lines, number, "name"), number + 1),
            fmt::format("row {} ({} {}) is called \"{}\" too, and the scenes, which name it {}, would reach only "
                        "that one: give this one a name of its own",
                        first->second + 1, id, rows[first->second].value(id, json()).dump(),
                        rows[first->second]["name"].get<std::string>(), inScenes));
    }
}

/// The recharge activities' tiers and gifts, which the service pays whole: the activity centre shows seven goods of
/// each, so an eighth would reach the bag unseen.
void requireShownRewards(const Plan& plan) {
    constexpr std::size_t kShownRewards = 7;
    const std::pair<const char*, std::vector<const char*>> tables[] = {
        {"pay_activities", {"tiers"}}, {"day_pay_activities", {"dayGifts", "daysGifts"}}};
    for (const auto& [table, lists] : tables) {
        const fs::path file = plan.sample.source / "json" / (std::string(table) + ".json");
        if (!fs::exists(file)) continue;
        const json rows = parseJson(file);
        if (!rows.is_array()) continue;
        const std::vector<RowLines> lines = rowLinesOf(readFile(file));
        for (std::size_t number = 0; number < rows.size(); ++number) {
            if (!rows[number].is_object()) continue;
            for (const char* list : lists) {
                const json& entries = rows[number].value(list, json::array());
                for (std::size_t entry = 0; entry < entries.size(); ++entry) {
                    const json& rewards =
                        entries[entry].is_object() ? entries[entry].value("rewards", json::array()) : json::array();
                    if (!rewards.is_array() || rewards.size() <= kShownRewards) continue;
                    throw BakeError(fmt::format("{}, entry {}", fieldPlace(file, lines, number, list), entry + 1),
                                    fmt::format("gives {} goods, and the activity centre shows {} a row: the service "
                                                "would put the rest in the bag unseen; give it {} or fewer",
                                                rewards.size(), kShownRewards, kShownRewards));
                }
            }
        }
    }
}

/// Looks where the game's search paths look.
bool fileExists(const Plan& plan, const std::string& name) {
    std::vector<std::string> folders = {""};
    for (const std::string_view folder : tables::kSharedFileFolders)
        folders.push_back(plan.shared.target + "/" + std::string(folder));
    for (const std::string_view folder : tables::kGameFileFolders)
        folders.push_back(plan.sample.target + "/" + std::string(folder));
    return plan.sheetFrames.contains(name) ||
           std::ranges::any_of(folders, [&](const std::string& folder) { return plan.makes(folder + name); });
}

}  // namespace

void planTables(Plan& plan) {
    for (const char* folder : {"json", "jsonMap"})
        for (const auto& file : filesUnder(plan.sample.source / folder, ".json"))
            if (!json::accept(readFile(file))) parseJson(file);
    const ContentRanges ranges(plan.sample.source / "json");
    for (const auto& file : filesUnder(plan.sample.source / "json", ".json")) requireDeclaredFields(file, ranges);
    for (const char* folder : {"json", "jsonMap"})
        for (const auto& file : filesUnder(plan.sample.source / folder, ".json")) requireWholeLists(file);
    requireOwnNames(plan, "dic_hero.hid");
    requireOwnNames(plan, "dic_item.good_id");
    requireStageGoods(plan);
    requireWornKinds(plan);
    requireEffectValues(plan);
    requireShownRewards(plan);
    for (const tables::TableReference& reference : tables::kTableReferences)
        forEachValue(plan, std::string(reference.from), [&](const std::string& value, const std::string& place) {
            if (!tables::namesNone(reference, value))
                plan.references.push_back({Reference::Kind::Id, std::string(reference.to), value, place});
        });
    for (const tables::FileReference& rule : tables::kFileReferences)
        forEachValue(plan, std::string(rule.from), [&](const std::string& value, const std::string& place) {
            if (rule.namesNoFile && rule.namesNoFile(value)) return;
            const std::optional<std::string> name = rule.nameOf(value);
            if (!name) throw BakeError(place, fmt::format("\"{}\" is not a number, and names no file", value));
            plan.requireFile(*name, place);
        });
    for (const auto& file : filesUnder(plan.sample.source / "references", ".txt"))
        for (const auto& rule : readLines(file)) applyRule(plan, rule);
}

/// Where a battle names a map that maps/ lacks, the map file whose number is the nearest to it, which may be the one
/// meant, saved under another number. Of two as near, the one that no battle shows is the likelier, then the lower.
std::string nearestMapWords(const Plan& plan, const std::string& name) {
    constexpr std::string_view kMapPictures = "img/HM/";
    const auto number = [](const std::string& text) -> std::optional<long long> {
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoll(text);
    };
    if (!name.starts_with(kMapPictures)) return "";
    const auto wanted = number(fs::path(name).stem().string());
    if (!wanted) return "";
    std::set<long long> shown;  // the maps that the battles show
    for (const Reference& reference : plan.references)
        if (reference.kind == Reference::Kind::File && reference.name.starts_with(kMapPictures))
            if (const auto its = number(fs::path(reference.name).stem().string())) shown.insert(*its);
    const auto rank = [&](long long its) { return std::tuple(std::llabs(its - *wanted), shown.contains(its), its); };
    std::optional<std::pair<long long, fs::path>> nearest;
    for (const auto& file : filesUnder(plan.sample.source / "maps", ".map")) {
        const auto its = number(split(file.stem().string(), '-').front());
        if (its && (!nearest || rank(*its) < rank(nearest->first))) nearest = std::pair{*its, file};
    }
    if (!nearest) return fmt::format(": maps/ holds no map, and background map={} reads {}-NAME.map", *wanted, *wanted);
    return fmt::format(
        ": maps/ holds no map {}, and {} beside it is map {}; background map={} reads the file whose "
        "name begins with {}-, so rename the map or show map={}",
        *wanted, nearest->second.filename().string(), nearest->first, *wanted, *wanted, nearest->first);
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
            broken.push_back(fmt::format("{}: there is no file \"{}\"{}", place, name, nearestMapWords(plan, name)));
        if (kind == Reference::Kind::String && !plan.stringKeys.contains(name))
            broken.push_back(fmt::format("{}: there is no string \"{}\"", place, name));
        if (kind == Reference::Kind::Id && !hasId(reference))
            broken.push_back(fmt::format("{}: {} has no {}", place, name, value));
    }
    return broken;
}

}  // namespace bake
