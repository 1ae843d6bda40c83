#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Source.h"
#include "script/format/ScriptCode.h"

namespace bake {

/// What content writes as a number with a meaning of the game's, in a table or in a scene's command.
enum class Quantity { Level, Ability, Price };

/// A field of a scene's command that holds an item's level, with the field that names the item.
struct ItemLevelField {
    ScriptCode code;
    std::string_view level, item;
};

/// The one range of each quantity, wherever content writes it: a general's level in dic_hero and in a scene's
/// `level-up` or `ability what=level`, an ability in dic_hero and in `ability`, a price in dic_item, an item's level
/// up to the `level_max` of its row in dic_item, where `give`, `equip` or `equip-unit` gives it.
class ContentRanges {
public:
    /// `tables` is the folder of the game's JSON tables: const.json gives the highest level, dic_hero the level that
    /// each general starts at, dic_item
    /// the highest level of each item. Without them, a level is not checked.
    explicit ContentRanges(const fs::path& tables);

    /// The quantity that a field of a table holds, if it is one of these.
    static std::optional<Quantity> ofField(std::string_view table, std::string_view field);
    /// The quantity that `ability what=WHAT` sets.
    static std::optional<Quantity> ofAbility(std::string_view what);
    /// Every field of a scene's commands that gives an item's level.
    static std::span<const ItemLevelField> itemLevelFields();

    /// Throws BakeError at `place` when `value` lies outside the range of the quantity; `what` says what holds the
    /// value and what it is, as "this one is 0".
    void require(Quantity quantity, long long value, const std::string& place, const std::string& what) const;
    /// Throws BakeError at `place` when `levels` levels up would take the general of that id, from the level that
    /// he starts at, past the highest.
    void requireLevelUp(int general, const std::string& name, long long levels, const std::string& place) const;
    /// Throws BakeError at `place` when `level` is not a level that the item of that good_id has, or 0 for the one
    /// that suits the general; `field` and `name` say where the command gives it and of what.
    void requireItemLevel(int item, const std::string& name, long long level, std::string_view field,
                          const std::string& place) const;

private:
    struct ItemRow {
        int highestLevel = 0;
        bool isGeneral = false;  ///< an item that stands for a general has his level
    };

    int highestLevel_ = 0;
    std::map<int, int> startingLevels_;  ///< by hid
    std::map<int, ItemRow> items_;       ///< by good_id
};

}  // namespace bake
