/*
 * Turns the root save record into a JSON document and passes it to the account state for upload.
 * The record's single values are set first, then the lists are appended entry by entry, with small
 * helpers describing items, generals and number lists. Only the player's own generals are
 * included, and some lists lose their empty entries on the way. The key names are what the
 * receiver sees, so they stay fixed even if a member is renamed.
 */
#include <json/value.h>

#include "net/QvAccountState.h"
#include "state/GameModes.h"
#include "state/Side.h"
#include "state/save/DSaveHistory.h"

namespace {

using Members = std::initializer_list<std::pair<const char*, Json::Value>>;

// Keys are set in turn, so a repeated key keeps its last value.
Json::Value objectOf(Members members) {
    Json::Value object;
    for (const auto& [key, value] : members) object[key] = value;
    return object;
}

// The three below give null when nothing is listed.

template <class Numbers>
Json::Value arrayOf(const Numbers& numbers) {
    // A default Json::Value is null and becomes an array at the first append. Zeros and negatives
    // are kept here, so each number stays at its position.
    Json::Value array;
    for (int number : numbers) array.append(number);
    return array;
}

template <class Numbers>
Json::Value positiveOf(const Numbers& numbers) {
    // Drops unused slots, and with them the positions: 12, 0, -1, 7 becomes [12, 7].
    Json::Value array;
    for (int number : numbers) {
        if (number > 0) array.append(number);
    }
    return array;
}

Json::Value countsOf(const std::map<int, int>& counts, bool onlyHeld) {
    Json::Value object;
    for (const auto& [id, count] : counts) {
        // JSON keys are strings, so the id is spelled out. For the counts 3:0 and 5:2, onlyHeld
        // gives {"5": 2}, while without it both entries appear.
        if (count > 0 || !onlyHeld) object[std::to_string(id)] = count;
    }
    return object;
}

Json::Value describe(const DSaveHistoryGood& item) {
    // The id is sent unsigned: -1 goes out as 65535, and an id above 32767, negative in its 16-bit
    // field, regains its real value.
    return objectOf({
        {"good_id", static_cast<uint16_t>(item.good_id)},
        {"level", item.level},
        {"exp", item.exp},
        {"power", item.power},
        {"special_power", item.special_power},
        {"specialId", item.specialId},
        {"accessory1", item.accessory1},
        {"accessory2", item.accessory2},
        {"accessory3", item.accessory3},
        {"accessory4", item.accessory4},
    });
}

Json::Value describe(const DSaveHistoryActor& general) {
    // The three pieces of equipment are nested objects in the same form as the items of the bag,
    // and are sent even when a slot is empty. The hero's set list keeps its zeros, whereas the
    // lists passed through positiveOf carry only real entries. Experience is sent as an unsigned
    // 16-bit number, from 0 to 65535.
    return objectOf({
        {"actor_id", general.actor_id},
        {"occupation_id", general.occupation_id},
        {"cur_hp", Json::Int64{general.base_hp}},  // The service expects the maximum here.
        {"cur_mp", general.cur_mp},
        {"base_power", general.base_power},
        {"base_defence", general.base_defence},
        {"base_intellegence", general.base_intellegence},
        {"base_explosion", general.base_explosion},
        {"base_fortune", general.base_fortune},
        {"base_speed", general.base_speed},
        {"power", general.power},
        {"defence", general.defence},
        {"intellegence", general.intellegence},
        {"explosion", general.explosion},
        {"fortune", general.fortune},
        {"level", general.level},
        {"exp", static_cast<uint16_t>(general.exp)},
        {"weapon", describe(general.weapon)},
        {"coat", describe(general.coat)},
        {"assist_good", describe(general.assist_good)},
        {"style", general.style},
        {"occu_limit", general.occu_limit},
        {"face_id", general.face_id},
        {"history_occupation_id", general.history_occupation_id},
        {"history_image_fight_id", general.history_image_fight_id},
        {"image_id", general.image_id},
        {"image_change_occu_id", general.image_change_occu_id},
        {"force_save", general.force_save},
        {"set_hero_seid", arrayOf(general.set_hero_seid)},
        {"bust_style", general.bust_style},
        {"AcquisitionSeid", positiveOf(general.AcquisitionSeid)},
        {"extra_power", general.extra_power},
        {"extra_defence", general.extra_defence},
        {"extra_intellegence", general.extra_intellegence},
        {"extra_explosion", general.extra_explosion},
        {"extra_fortune", general.extra_fortune},
        {"consume_image_fight_id", general.consume_image_fight_id},
        {"free_allocation", general.free_allocation},
        {"ConsumeSeid", positiveOf(general.ConsumeSeid)},
        {"ConsumeSkill", positiveOf(general.ConsumeSkill)},
        {"enable_set_occupation_id", general.enable_set_occupation_id},
        {"trainingPoints", general.trainingPoints},
        {"ConsumeSpid", positiveOf(general.ConsumeSpid)},
        {"ScriptSpid", positiveOf(general.ScriptSpid)},
        {"spids", positiveOf(general.spids)},
        {"washedTimes", general.washedTimes},
    });
}

}  // namespace

void DSaveHistory::uploadSaveData() {
    // Only slots from 0 up to and including LastNumbered are uploaded; for another slot nothing is
    // built or sent.
    if (slot < 0 || slot > SaveSlot::LastNumbered) return;

    // A map or list here that turns out empty still has its key, with null as the value. Goods
    // used up are left out of consume_goods, but m_ownXianRenGoods also reports counts of 0.
    Json::Value document = objectOf({
        {"version", version},
        {"token", token},
        {"game_state", game_state},
        {"event_name", event_name},
        {"scene_name", scene_name},
        {"battle_name", battle_name},
        {"chapter_name", chapter_name},
        {"store_time", store_time},
        {"main_level", main_level},
        {"consume_goods", countsOf(consume_goods, true)},
        {"money", money},
        {"game_scene", game_scene},
        {"r_script_index", r_script_index},
        {"Good_seid", arrayOf(Good_seid)},
        {"buyGoodsListCounts", buyGoodsListCounts},
        {"m_ownXianRenGoods", countsOf(m_ownXianRenGoods, false)},
        {"tower_id", tower_id},
        {"tower_war_id", tower_war_id},
    });

    // An empty one of these lists leaves its key out.
    for (const DSaveHistoryActor& general : actors) {
        // Indexing the document creates the key, so it must happen only after the side test;
        // otherwise a save without own generals would carry a null "actors".
        if (static_cast<Side>(general.side) == Side::Own) document["actors"].append(describe(general));
    }
    for (const DSaveHistoryGood& item : goods) document["goods"].append(describe(item));
    for (const auto& exchange : skingood_list) {
        document["skingood_list"].append(objectOf({{"skingood", exchange.skingood}, {"givegood", exchange.givegood}}));
    }
    for (const auto& worn : actorskin_list) {
        document["actorskin_list"].append(objectOf({{"actor_id", worn.actor_id},
                                                    {"skindata_first", worn.skindata_first},
                                                    {"skindata_last", worn.skindata_last},
                                                    {"itemid", worn.itemid}}));
    }
    for (const auto& stage : ptrGkState) {
        document["ptrGkState"].append(objectOf({{"gkid", stage.gkid}, {"openState", stage.openState}}));
    }
    for (int entry : tujian_gain) document["tujian_gain"].append(entry);
    for (int scene : gksR) document["gksR"].append(scene);

    // Comes last, since the call takes the finished document; the slot goes beside it because the
    // document itself does not name it.
    QvAccountState::getInstance()->uploadUserSave(document, slot);
}
