#include "ContentRanges.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Variant.h"
#include "data/codes/ItemKind.h"
#include "data/tables/TableFields.h"
#include "data/tables/TableReferences.h"

namespace bake {
namespace {

struct FieldQuantity {
    std::string_view table, fields;
    Quantity quantity;
};

/// The fields of the tables that hold one of the quantities.
constexpr FieldQuantity kFields[] = {
    {"dic_hero", "atk def ints burst fortune hp mp", Quantity::Ability},
    {"dic_item", "price", Quantity::Price},
};

/// What `ability` sets, by the word of its `what`.
constexpr FieldQuantity kAbilities[] = {
    {"ability", "level", Quantity::Level},
    {"ability",
     "power defence intelligence burst fortune max-hp max-mp hp mp base-power base-defence base-intelligence "
     "base-burst base-fortune",
     Quantity::Ability},
};

constexpr ItemLevelField kItemLevels[] = {
    {ScriptCode::GetGood, "level", "item"},           {ScriptCode::GoodSet, "weaponLevel", "weapon"},
    {ScriptCode::GoodSet, "coatLevel", "coat"},       {ScriptCode::SetEnemyGoods, "weaponLevel", "weapon"},
    {ScriptCode::SetEnemyGoods, "coatLevel", "coat"},
};

/// A field of a row that is not a whole number is refused where the tables are checked; here it counts as none.
int wholeNumber(const nlohmann::json& row, const char* field) {
    const nlohmann::json& value = row.value(field, nlohmann::json());
    return value.is_number_integer() ? value.get<int>() : 0;
}

bool lists(std::string_view fields, std::string_view field) {
    for (const std::string& each : words(fields))
        if (each == field) return true;
    return false;
}

}  // namespace

ContentRanges::ContentRanges(const fs::path& tables) {
    if (fs::exists(tables / "const.json"))
        if (const nlohmann::json constants = parseJson(tables / "const.json");
            constants.is_array() && !constants.empty() && constants[0].is_object())
            highestLevel_ = constants[0].value("MAX_ACTOR_LEVEL", 0);
    if (fs::exists(tables / "dic_hero.json"))
        for (const nlohmann::json& row : parseJson(tables / "dic_hero.json"))
            if (row.is_object() && row.value("level", nlohmann::json()).is_number_integer())
                startingLevels_[row.value("hid", 0)] = row["level"].get<int>();
    if (fs::exists(tables / "dic_item.json"))
        for (const nlohmann::json& row : parseJson(tables / "dic_item.json"))
            if (row.is_object())
                items_[row.value("good_id", 0)] = {wholeNumber(row, "level_max"),
                                                   ItemKind::isGeneral(wholeNumber(row, "ueid"))};
}

std::optional<Quantity> ContentRanges::ofField(std::string_view table, std::string_view field) {
    for (const std::string_view column : tables::kLevelFields)
        if (tables::tableOf(column) == table && tables::fieldOfColumn(column) == field) return Quantity::Level;
    for (const FieldQuantity& each : kFields)
        if (each.table == table && lists(each.fields, field)) return each.quantity;
    return std::nullopt;
}

std::optional<Quantity> ContentRanges::ofAbility(std::string_view what) {
    for (const FieldQuantity& each : kAbilities)
        if (lists(each.fields, what)) return each.quantity;
    return std::nullopt;
}

std::span<const ItemLevelField> ContentRanges::itemLevelFields() {
    return kItemLevels;
}

void ContentRanges::require(Quantity quantity, long long value, const std::string& place,
                            const std::string& what) const {
    // A level counts from 1 and looks up the experience that it needs in the level table, which has a row for each
    // level up to MAX_ACTOR_LEVEL; an ability and a price are what the tables keep of them, in 16 bits.
    const auto [least, most] = quantity == Quantity::Level     ? tables::StoredRange{1, highestLevel_}
                               : quantity == Quantity::Ability ? tables::storedRange("dic_hero", "atk")
                                                               : tables::storedRange("dic_item", "price");
    if (quantity == Quantity::Level && highestLevel_ < 1) return;
    if (value >= least && value <= most) return;
    const char* noun = quantity == Quantity::Level     ? "a general's level"
                       : quantity == Quantity::Ability ? "a general's ability"
                                                       : "an item's price";
    const char* origin = quantity == Quantity::Level     ? " (MAX_ACTOR_LEVEL of const.json)"
                         : quantity == Quantity::Ability ? ", as dic_hero keeps it"
                                                         : ", as dic_item keeps it";
    throw BakeError(place, fmt::format("{} is {} to {}{}, and {}", noun, least, most, origin, what));
}

void ContentRanges::requireLevelUp(int general, const std::string& name, long long levels,
                                   const std::string& place) const {
    const auto start = startingLevels_.find(general);
    const long long from = start == startingLevels_.end() ? 1 : std::max(start->second, 1);
    require(Quantity::Level, from + levels, place,
            fmt::format("{}, who starts at level {} (dic_hero), would be at {} after {}, where the game stops at {}",
                        name, from, from + levels, counted(levels, "level up", "levels up"),
                        std::max<long long>(highestLevel_, from)));
}

void ContentRanges::requireItemLevel(int item, const std::string& name, long long level, std::string_view field,
                                     const std::string& place) const {
    const auto row = items_.find(item);
    if (row == items_.end()) return;
    const std::string what = fmt::format("{}={} gives {} that level", field, level, name);
    // One that stands for a general joins at the level given, as a general does; 0 is the army's average.
    if (row->second.isGeneral) {
        if (level != 0) require(Quantity::Level, level, place, what);
        return;
    }
    // The shops and the forge take level_max for the level at which an item has grown all it can.
    const long long most =
        row->second.highestLevel >= 1 ? row->second.highestLevel : tables::storedRange("dic_item", "level_max").most;
    if (level >= 0 && level <= most) return;
    throw BakeError(place, fmt::format("an item's level is 1 to the level_max of its row in dic_item, {} for {}, or 0 "
                                       "for the level that suits the general, and {}",
                                       most, name, what));
}

}  // namespace bake
