#include "ContentRanges.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Variant.h"
#include "data/tables/TableFields.h"

namespace bake {
namespace {

struct FieldQuantity {
    std::string_view table, fields;
    Quantity quantity;
};

/// The fields of the tables that hold one of the quantities.
constexpr FieldQuantity kFields[] = {
    {"dic_hero", "level", Quantity::Level},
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
}

std::optional<Quantity> ContentRanges::ofField(std::string_view table, std::string_view field) {
    for (const FieldQuantity& each : kFields)
        if (each.table == table && lists(each.fields, field)) return each.quantity;
    return std::nullopt;
}

std::optional<Quantity> ContentRanges::ofAbility(std::string_view what) {
    for (const FieldQuantity& each : kAbilities)
        if (lists(each.fields, what)) return each.quantity;
    return std::nullopt;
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

}  // namespace bake
