/*
 * Fills the stage, battle value, tip, guide, world map and sound tables of ChessData from JSON
 * files. Most loaders pair JSON field names with record members and leave the reading to shared
 * helpers; stages and map cities add a callback for what a plain column can't express. The stage
 * loader also turns each row's shop list into goods, so it relies on modConst, dicItem and
 * firstFlaggedGoodIndex being filled before it runs.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/Columns.h"

using namespace tables;

namespace {

/// In "buyid" this number is the first consumable, and the ones above it follow on.
constexpr int kFirstSupplyNumber = 500;

void stockStageShop(const ChessData& data, GKInfoAttr& stage, const std::string& numbers) {
    // A negative limit would turn into a huge size in the resize calls below, so it counts as no
    // places.
    const int places = std::max(modConst->MAX_SHOP_GOOD_NUM, 0);
    std::vector<uint16_t> equipment, supplies;
    for (const int number : ChessData::getjson_stringeffect(numbers)) {
        // Ordinary numbers count from 1 and good_id here from 0: 3 looks for good 2, while 502
        // looks for firstFlaggedGoodIndex + 2.
        const int id =
            number >= kFirstSupplyNumber ? data.firstFlaggedGoodIndex + number - kFirstSupplyNumber : number - 1;
        const GoodAttr* item = data.dicItem.findIf([&](const GoodAttr& row) { return row.good_id == id; });
        // The item's own useItem flag picks the list, not the range its number came from. A number
        // that matches no item is dropped and leaves no gap.
        if (item) (item->useItem ? supplies : equipment).push_back(item->good_id);
    }
    // Both lists end up exactly as long as the shop has places: short ones are padded with kNoRow,
    // and goods beyond the limit are cut off.
    equipment.resize(places, kNoRow);
    supplies.resize(places, kNoRow);
    stage.shopEquipment = equipment;
    stage.shopUseItems = supplies;
}

}  // namespace

void ChessData::getDicGK() {
    using R = GKInfoAttr;
    load(dicGk, "json/dic_gk.json",
         {{"gkid", &R::gkid, kMinusOne},
          {"gkname", &R::gkname, width(52)},
          {"openhid", &R::openhid},
          {"buyhid", &R::buyhid},
          {"type", &R::type},
          {"type1", &R::type1},
          {"version", &R::version},
          {"hid", &R::hid},
          {"enter_from_bigmap", &R::enter_from_bigmap},
          {"can_replay", &R::can_replay},
          {"battle_value", &R::battle_value},
          {"type_tubian", &R::type_tubian},
          {"tubian_seid", &R::tubian_seid},
          {"guideRid", &R::guideRid, kIdList},
          {"sweep_type", &R::sweep_type},
          {"ban_type", &R::ban_type},
          {"ban_skin", &R::ban_skin},
          {"ban_autoload", &R::ban_autoload},
          {"map_seid", &R::map_seid},
          {"seid", &R::seid}},
         [&](R& stage, const TableRow& row) {
             // Negative values in the file count as 0.
             stage.battle_value = std::max(stage.battle_value, 0);
             stage.type_tubian = std::max(stage.type_tubian, 0);
             stockStageShop(*this, stage, row.text("buyid"));
         });
}

void ChessData::getGameBattleValue() {
    using R = BattleValueData;
    const TableFile file("json/dic_battle_value.json");
    // A record that is already there is kept, so a repeated call changes nothing; an empty file
    // leaves the pointer null. Only the first row is read.
    if (dicBattleValue || file.size() == 0) return;
    dicBattleValue =
        std::make_unique<R>(makeRecord<R>(file[0], {{"A", &R::A}, {"B", &R::B}, {"C", &R::C}, {"D", &R::D}}));
}

void ChessData::getTips() {
    loadColumn(tips, "json/tips.json", "content");
}

void ChessData::loadGuideConfig() {
    // Each row writes to the same members, so with several rows the last one decides the actor
    // ids.
    for (const TableRow& row : TableFile("json/guide.json")) {
        guide_actor_id = row.number("guide_actor_id");
        oppo_actor_id = row.number("oppo_actor_id");
        // Field names count from 1 and the array from 0: talk1 goes to guideTalk[0].
        for (size_t i = 0; i < guideTalk.size(); ++i)
            readCell(row, ("talk" + std::to_string(i + 1)).c_str(), &guideTalk[i], kParagraph);
    }
}

void ChessData::getDicBigmap() {
    // Scenes are an array nested in the city's row, so they are appended one by one, in file
    // order.
    const auto readScenes = [](BigMap& city, const TableRow& row) {
        using R = BigMapScenes;
        for (const TableRow& scene : row.rows("scenes"))
            city.scenes.push_back(makeRecord<R>(scene, {{"game_scene", &R::game_scene},
                                                        {"is_free_scene", &R::is_free_scene},
                                                        {"scene_name", &R::scene_name}}));
    };
    using R = BigMap;
    load(dicBigMap, "json/dic_big_map.json", {{"button_name", &R::button_name}, {"cityType", &R::cityType}},
         readScenes);
}

void ChessData::getDicBigMapBox() {
    using R = BigMapBox;
    load(dicBigMapBox, "json/dic_big_map_box.json",
         {{"goodid", &R::goodid}, {"consumable", &R::consumable}, {"dialogue", &R::dialogue}});
}

void ChessData::getDicBigMapRegion() {
    loadColumn(dicBigMapRegion, "json/dic_big_map_region.json", "open_region");
}

void ChessData::getDicSounds() {
    using R = SoundManage;
    load(dicSounds, "json/dic_sounds.json", {{"id", &R::id}, {"name", &R::name}, {"addr", &R::addr}});
}
