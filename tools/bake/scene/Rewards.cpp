// The battle rewards, which the service pays a won battle from: the first row of the battle's kind whose id is the
// battle's, or that has no id, and each of its goods by the gold id that the shops and the reward panel know.
#include "Rewards.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "../TableRows.h"
#include "../Variant.h"
#include "SceneNames.h"
#include "data/codes/GoldId.h"

namespace bake {
namespace {

using nlohmann::json;

/// The kinds of battle that ask the service for their rewards, each by the id of its own table.
constexpr std::array<const char*, 4> kKinds = {"stage", "tower", "juezhan", "worldboss"};
// The one kind whose ids are checked against scenes; an id of another kind need only be a whole
// number.
constexpr const char* kStageKind = "stage";
// A field outside these lists is refused rather than passed over, so a misspelt one cannot go
// unnoticed.
constexpr std::array<const char*, 3> kRowFields = {"kind", "id", "goods"};
constexpr std::array<const char*, 2> kGoodsFields = {"gid", "num"};

/// The table of a gold id's row (`GoldId`): a special good's or a box's, or else the mall's; the avatars, frames and
/// showcase pieces come from the service's own lists.
std::string tableOf(long long goldId) {
    // The sets are asked by int. A number that does not fit is looked up as 0, instead of being
    // cut down to some other id that a set might hold.
    const int id = std::in_range<int>(goldId) ? static_cast<int>(goldId) : 0;
    const bool special = GoldId::kSpecialItems.contains(id) || GoldId::kBoxes.contains(id);
    return special ? GoldId::kSpecialItemTable : GoldId::kMallTable;
}

// A file that is absent, or whose root is no array, counts as a table without rows, so callers can
// loop over the result without a test of their own.
json rowsOf(const fs::path& file) {
    if (!fs::exists(file)) return json::array();
    const json rows = parseJson(file);
    return rows.is_array() ? rows : json::array();
}

// Rows without a whole-number gold_id are passed over, and a repeated id counts once.
std::set<long long> goldIdsOf(const fs::path& file) {
    std::set<long long> ids;
    for (const json& row : rowsOf(file))
        if (row.is_object() && row.value("gold_id", json()).is_number_integer())
            ids.insert(row["gold_id"].get<long long>());
    return ids;
}

/// The name of each item of dic_item, by its good_id.
std::map<long long, std::string> itemNamesOf(const fs::path& file) {
    // emplace keeps the first name where a good_id comes twice.
    std::map<long long, std::string> names;
    for (const json& row : rowsOf(file))
        if (row.is_object() && row.value("good_id", json()).is_number_integer() &&
            row.value("name", json()).is_string())
            names.emplace(row["good_id"].get<long long>(), row["name"].get<std::string>());
    return names;
}

/// The scenes whose battle exists.
std::set<int> battles(const std::vector<fs::path>& files) {
    // A file S_05.scene gives "05" to sceneNumber; files whose names do not start with "S_" are
    // not scenes of a battle here.
    std::set<int> scenes;
    for (const fs::path& file : files)
        if (const std::string stem = file.stem().string(); stem.starts_with("S_"))
            scenes.insert(sceneNumber(stem.substr(2), file.string()));
    return scenes;
}

// Serves the error messages only, so it reads the table anew on each call. Without a row that has
// both this gkid and a name, the bare number has to do.
std::string stageName(const fs::path& tables, int stage) {
    for (const json& row : rowsOf(tables / "dic_gk.json"))
        if (row.is_object() && row.value("gkid", 0) == stage && row.value("gkname", json()).is_string())
            return fmt::format("stage {} ({})", stage, row["gkname"].get<std::string>());
    return fmt::format("stage {}", stage);
}

/// What a row is paid for: its kind, and its id or none.
using Key = std::pair<std::string, std::optional<long long>>;

// Walks the rows in file order and throws a BakeError at the first fault, so one run reports one
// fault. The row being checked is kept in `row_`, from which `place` works out where an error
// points; the checks therefore take no row number. It holds references to the constructor's
// arguments and must not outlive them.
class Checker {
public:
    // The lookup tables are read once, here, before a row is seen. A missing goods table leaves
    // its set empty, and then the ids looked up in it are refused.
    Checker(const fs::path& tables, const std::map<int, int>& stageTypes, const std::vector<fs::path>& sceneFiles)
        : tables_(tables),
          file_(tables / "battle_rewards.json"),
          stageTypes_(stageTypes),
          battles_(battles(sceneFiles)),
          mall_(goldIdsOf(tables / (std::string(GoldId::kMallTable) + ".json"))),
          special_(goldIdsOf(tables / (std::string(GoldId::kSpecialItemTable) + ".json"))),
          items_(itemNamesOf(tables / "dic_item.json")) {}

    void check() {
        const json rows = rowsOf(file_);
        // Parsed JSON no longer knows its lines, so the text is read a second time to find them.
        // With no rows the file may not exist, and it is not read.
        lines_ = rowLinesOf(rows.empty() ? "" : readFile(file_));
        std::map<Key, std::size_t> paid;  // the first row of each kind and id
        // The counter is the member, not a local, because `place` reads it.
        for (row_ = 0; row_ < rows.size(); ++row_) {
            const json& row = rows[row_];
            if (!row.is_object())
                throw BakeError(fmt::format("{}:{}: row {}", file_.string(), lineOf(lines_, row_, ""), row_ + 1),
                                "a row of the battle rewards is an object, as {\"kind\": \"stage\", \"id\": 1, "
                                "\"goods\": [{\"gid\": 21, \"num\": 1}]}");
            // Unknown fields come first: a row with "good" for "goods" is told of the wrong name,
            // not that its goods are missing.
            requireKnownFields(row, kRowFields, "");
            const std::string kind = kindOf(row);
            const std::optional<long long> id = idOf(row, kind);
            requireGoods(row);
            requireFirstOfItsKey({kind, id}, paid);
        }
    }

private:
    // Good only once `check` has filled `lines_` and set `row_`.
    std::string place(const std::string& field) const { return fieldPlace(file_, lines_, row_, field); }

    template <std::size_t N>
    void requireKnownFields(const json& object, const std::array<const char*, N>& known, const std::string& at) const {
        // With `at` empty the object is the row itself and the error points at the unknown field;
        // otherwise the object lies inside the field `at`, and the error points there.
        for (const auto& [field, value] : object.items())
            if (std::ranges::find(known, field) == known.end())
                throw BakeError(place(at.empty() ? field : at),
                                fmt::format("the service reads no field \"{}\" of {}: it reads {}", field,
                                            at.empty() ? "a row of the battle rewards" : "the goods of a row",
                                            fmt::join(known, ", ")));
    }

    std::string kindOf(const json& row) const {
        // A missing kind comes back as null, which the test below refuses along with other values
        // that are not text. value() returns a copy, which the const reference keeps alive to the
        // end of the function.
        const json& kind = row.value("kind", json());
        if (!kind.is_string() || std::ranges::find(kKinds, kind.get<std::string>()) == kKinds.end())
            throw BakeError(place("kind"),
                            fmt::format("the service pays the rows of kind {} to the battles of that kind, and {} is "
                                        "none of them, so that no battle would pay this row",
                                        fmt::join(kKinds, ", "), kind.is_null() ? "a row without one" : kind.dump()));
        return kind.get<std::string>();
    }

    std::optional<long long> idOf(const json& row, const std::string& kind) const {
        // Only an absent id makes the row that pays every other battle of its kind. An "id": null
        // is present, and is refused below as no whole number.
        if (!row.contains("id")) return std::nullopt;
        const json& id = row["id"];
        // Text is tested apart from other wrong types so that the message can show the number to
        // write: "7" becomes 7.
        if (id.is_string())
            throw BakeError(place("id"), fmt::format("the service compares the id with the battle's number, and "
                                                     "text is no number: write {} without quotes",
                                                     id.get<std::string>()));
        if (!id.is_number_integer())
            throw BakeError(place("id"), fmt::format("the id is the whole number of the battle, and {} is none; "
                                                     "leave the id out for the row that pays every other battle",
                                                     id.dump()));
        const long long stage = id.get<long long>();
        if (kind == kStageKind) requireAStageWon(stage);
        return stage;
    }

    /// A stage's row is keyed by its "gkid", the number of its scene + 1: a row keyed by a scene's number pays the
    /// stage before it, and the scene's own battle pays the row without an id.
    void requireAStageWon(long long stage) const {
        // With "id": 5 the scene is 4: `stageTypes_` must have a 4, and S_04.scene must be among
        // the scene files.
        const long long scene = stage - 1;
        const auto type = stageTypes_.find(static_cast<int>(scene));
        // Worked out before either test, as both messages end with it. If "id": 5 fails and scene
        // 5 has a battle, the author probably wrote the scene's number, and the hint offers 6.
        // Without such a battle it stays empty.
        const std::string keyedByScene =
            battles_.contains(static_cast<int>(stage))
                ? fmt::format(
                      "; a stage's row is keyed by its gkid, its scene's number + 1: the battle of scene {} "
                      "is {}, which pays the row without an id until its row has \"id\": {}",
                      stage, stageName(tables_, static_cast<int>(stage) + 1), stage + 1)
                : "";
        // Only the presence of the scene's entry matters here, not its type. An id of 0 or less
        // gives a negative scene and is refused too.
        if (scene < 0 || type == stageTypes_.end())
            throw BakeError(place("id"), fmt::format("json/dic_gk.json has no gkid {}, so no victory would pay this "
                                                     "row{}",
                                                     stage, keyedByScene));
        // The stage has its row by now, so what is left to ask is whether its scene has a file.
        if (!battles_.contains(static_cast<int>(scene)))
            throw BakeError(place("id"),
                            fmt::format("{} heads scene {}, which has no battle (scenes/S_{:02}.scene), so no victory "
                                        "would pay this row{}",
                                        stageName(tables_, static_cast<int>(stage)), scene, scene, keyedByScene));
    }

    void requireGoods(const json& row) const {
        const json& goods = row.value("goods", json());
        // Missing goods come back as null and are refused like an empty list.
        if (!goods.is_array() || goods.empty())
            throw BakeError(place("goods"),
                            "the goods of a row are a list of what it pays, as [{\"gid\": 21, "
                            "\"num\": 1}], and this row would pay nothing");
        for (std::size_t entry = 0; entry < goods.size(); ++entry) {
            const json& good = goods[entry];
            const std::string at = fmt::format("{}, entry {}", place("goods"), entry + 1);
            if (!good.is_object()) throw BakeError(at, "each of the goods is {\"gid\": N, \"num\": N}");
            requireKnownFields(good, kGoodsFields, "goods");
            // After this loop both fields are known to be there as whole numbers. The reads of
            // "gid" and "num" below rest on that, since operator[] on a const object must not be
            // given a missing key.
            for (const char* field : kGoodsFields) {
                const json& value = good.value(field, json());
                if (value.is_string())
                    throw BakeError(at, fmt::format("the game reads \"{}\" as a number, and text as 0: write {} "
                                                    "without quotes",
                                                    field, value.get<std::string>()));
                if (!value.is_number_integer())
                    throw BakeError(at, fmt::format("\"{}\" is a whole number, and {} is none", field,
                                                    value.is_null() ? "this one has none" : value.dump()));
            }
            requireKnownGoods(good["gid"].get<long long>(), at);
            // Refuses 0 and negative counts alike.
            if (const long long count = good["num"].get<long long>(); count < 1)
                throw BakeError(at, fmt::format("\"num\": {} pays nothing, and the reward would show the good with "
                                                "{}: give 1 or more, or leave the good out",
                                                count, count));
        }
    }

    void requireKnownGoods(long long goldId, const std::string& at) const {
        // These ids have no row in either table, so they pass before the lookup. The range test
        // must come first, or the cast could turn a large number into one of them.
        if (std::in_range<int>(goldId) && GoldId::kAppearance.contains(static_cast<int>(goldId))) return;
        const std::string table = tableOf(goldId);
        // The table's name picks the set, so an id is sought only where `tableOf` places it: a
        // special good that stands in the mall's table alone is still refused.
        if ((table == GoldId::kMallTable ? mall_ : special_).contains(goldId)) return;
        // An item's good_id in a gold id's place: the reward shows the item by its name, and the service, which pays
        // only what the mall's rows give, never hands it over.
        if (const auto item = items_.find(goldId); item != items_.end() && table == GoldId::kMallTable)
            throw BakeError(at,
                            fmt::format("json/{}.json has no gold_id {}, which is the good_id of {} in dic_item: the "
                                        "reward would show {} by name, and it would never arrive, as the service "
                                        "pays the goods of dic_goldMall's rows; give the gold_id of a row of "
                                        "dic_goldMall that sells it, or add one",
                                        table, goldId, item->second, item->second));
        // Reached by an id that no item shares, and by a missing special good even when an item
        // has the same number, as the hint above is for the mall's table only.
        throw BakeError(at, fmt::format("json/{}.json has no gold_id {}, and the reward would show a good with no "
                                        "name or picture, and give nothing",
                                        table, goldId));
    }

    /// The service pays the first row that fits: one of a kind and id given before, or after the row of its kind
    /// without an id, which fits every battle, is never paid.
    void requireFirstOfItsKey(const Key& key, std::map<Key, std::size_t>& paid) const {
        // Gives the index of the earlier row with this key. Index 0 is a real row, so "none" has
        // to be an empty optional.
        const auto shadow = [&](const Key& by) -> std::optional<std::size_t> {
            const auto found = paid.find(by);
            return found == paid.end() ? std::nullopt : std::optional(found->second);
        };
        // Two rows of "stage" with "id": 3 clash here, and so do two "tower" rows without an id.
        // The latter have no id to point at, so the error points at the kind.
        if (const auto earlier = shadow(key))
            throw BakeError(place(key.second ? "id" : "kind"),
                            fmt::format("row {} pays {} already, and the service pays only the first row that "
                                        "fits, so that this one would never be paid: give the goods once",
                                        *earlier + 1,
                                        key.second ? fmt::format("{} {}", key.first, *key.second)
                                                   : fmt::format("every {} without a row of its own", key.first)));
        // Order decides: "tower" without an id followed by "tower" 9 is refused, while 9 followed
        // by the row without an id passes. A row without an id skips this test, and a row of one
        // kind never shadows another kind's.
        if (const auto catchAll = key.second ? shadow({key.first, std::nullopt}) : std::nullopt)
            throw BakeError(place("id"),
                            fmt::format("row {} has no id and pays every {} battle, and the service pays the first "
                                        "row that fits, so that this one would never be paid: put the row without "
                                        "an id after the rows of its kind",
                                        *catchAll + 1, key.first));
        // Stored counting from 0; the messages above add 1.
        paid.try_emplace(key, row_);
    }

    // A reference to the caller's path, as is `stageTypes_` to the caller's map.
    const fs::path& tables_;
    const fs::path file_;
    const std::map<int, int>& stageTypes_;
    // Taken from the scene files, not from a table, so a stage can have its row and still have no
    // battle.
    const std::set<int> battles_;
    const std::set<long long> mall_, special_;
    const std::map<long long, std::string> items_;  ///< the names of the items, by good_id
    // Empty until `check` fills it.
    std::vector<RowLines> lines_;
    std::size_t row_ = 0;
};

}  // namespace

// Returns quietly when the rows hold, or when there is no rewards file, and throws a BakeError
// otherwise. The checker lives for this one statement, so its references to the arguments stay
// good.
void requireBattleRewards(const fs::path& tables, const std::map<int, int>& stageTypes,
                          const std::vector<fs::path>& sceneFiles) {
    Checker(tables, stageTypes, sceneFiles).check();
}

}  // namespace bake
