/*
 * Moves a save record to and from the bytes of a save file. One set of templated field functions
 * serves both directions, so the order of the calls in them is the file's layout, and the version
 * decides which fields take part. On a load, parseData() clears the record, reads it through these
 * functions and then brings what older versions stored into today's form. On a save, saveData()
 * first stamps the current version and the token, then writes through the same functions. reduce()
 * works on the record alone and drops actors that need not be kept.
 */
#include "state/save/DSaveHistory.h"

#include "core/TimeUtils.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "state/save/AssetIds.h"
#include "state/save/SaveArchive.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

constexpr int kOldVariableCount = 9999;
constexpr int kOldForbiddenSlots = 30;
constexpr int kPavrudSpareInts = 250;
constexpr int kPavrudDroppedWords = 200;
constexpr int kSpareTextBytes = 512;
// Versions of the save format from which a record holds these fields.
constexpr int kWithSpareInts = 1035;
constexpr int kWithNewStoreTime = 1053;
constexpr int kWithGoodSeids = 1060;
constexpr int kWithHistoricalInfos = 1062;
constexpr int kWithFog = 1067;
constexpr int kWithChapterName = 1071;
constexpr int kWithSkins = 1079;
constexpr int kWithPavrudDroppedWords = 1081;
constexpr int kWithStageStates = 1082;
constexpr int kWithSkillUseLists = 1095;
constexpr int kWithCodexGains = 1096;
constexpr int kWithGksR = 1105;
constexpr int kWithArray50 = 1106;
constexpr int kWithRewardTexts = 1107;
constexpr int kWithSpareText = 1110;
constexpr int kWithWorldBoss = 1112;

/// Older versions kept what is now a map as one block, whose entries that are not 0 count from `firstKey`.
template <class Stored, class Value>
void readBlockAsMap(SaveReader& ar, int capacity, int firstKey, std::map<int, Value>& map) {
    std::vector<Stored> block;
    ar.counted(block, capacity);
    // With firstKey 100, a block of 0, 3, 0, 5 becomes {101: 3, 103: 5}; a value of 0 gets no
    // entry at all.
    for (int i = 0; i < std::ssize(block); ++i)
        if (block[i] != 0) map[firstKey + i] = block[i];
}

template <class Convert>
std::map<int, int> withConvertedKeys(const std::map<int, int>& map, Convert convert) {
    // A second map is needed because old and new ids can overlap: with 5 becoming 7 and 7 becoming
    // 9, a change in place could move the same entry twice. Where two old keys get the same new
    // one, the value of the higher old key stays.
    std::map<int, int> converted;
    for (const auto& [key, value] : map) converted[convert(key)] = value;
    return converted;
}

// A negative setting counts as 0, since the result is used as the length of lists, where a
// negative number would turn into a huge one.
int ownCapacity() {
    return std::max<int>(modConst->MAX_OWN_ARMY_NUM, 0);
}

}  // namespace

// Both lists take their length from the own army's capacity at this moment. progressFields()
// resizes spareInts again for the layout at hand, while force_forbid keeps the length given here.
DSaveHistory::DSaveHistory() : force_forbid(ownCapacity()), spareInts(ownCapacity()) {
    // A file that does not carry the older table of received goods, or only its first half, leaves the rest free:
    // a load that gave the game slots of id 0 would fill its table.
    goods_receive_keys_a.fill(kFreeReceivedSlot);
    goods_receive_keys_b.fill(kFreeReceivedSlot);
}

void DSaveHistory::reset() {
    // The parser sets the slot before it calls parseData(), which resets once more, so the number
    // has to outlive the reset.
    const int requested = slot;
    *this = DSaveHistory();
    slot = requested;
}

template <class Archive>
void DSaveHistory::fields(Archive& ar) {
    ar.since(SaveVersion::AssetMapped, assetMapped);
    // This must be settled before the lists and the consumables are read, as readConsumableBlock()
    // chooses its id range by it. saveData() sets assetMapped to 1 where there is a predecessor
    // game, so ids that have been converted are not converted again on the next load.
    if constexpr (Archive::kReading) ar.setConvertsIds(!funConst->OldGamePath.empty() && assetMapped == 0);
    // Has to come before partyFields(), which chooses between the story's list and the battle's
    // three by it.
    ar(game_state);
    for (std::string* title : {&event_name, &scene_name, &battle_name}) ar.text(*title, kTitleBytes);
    if (ar.version() >= kWithChapterName) ar.text(chapter_name, kTitleBytes);
    ar.text(store_time, kTimeBytes);
    ar(main_level, cur_round);
    partyFields(ar);
    sceneFields(ar);
    progressFields(ar);
    laterFields(ar);
}

template <class Archive>
void DSaveHistory::partyFields(Archive& ar) {
    ar.list(actors);
    ar.list(goods);
    // The block is an old form that is only read: saves are written in the current version. The
    // constexpr branch also keeps the call, which takes a SaveReader, out of the writing instance.
    if (ar.version() >= SaveVersion::ConsumableMap)
        ar(consume_goods);
    else if constexpr (Archive::kReading)
        readConsumableBlock(ar);
    ar(money, gauge);
    ar.counted(army, ownCapacity());
    if (static_cast<GameState>(game_state) == GameState::Story) {
        // The limit does not sink below kSortieSlots, even where the own army's capacity is
        // smaller.
        ar.counted(rede_actors, std::max(kSortieSlots, ownCapacity()));
        return;
    }
    // Builds with larger armies have written own sides of more than 50, which stay readable.
    ar.counted(battle_own);
    // Two ranges pass: up to today's capacity, and above kSortieSlots. With a capacity of 20 and
    // 50 sortie slots, 15 or 60 entries are accepted and 30 are refused.
    if constexpr (Archive::kReading)
        ar.require(std::ssize(battle_own) <= ownCapacity() || battle_own.size() > kSortieSlots);
    ar.counted(battle_friend, modConst->MAX_FRIEND_ARMY_NUM);
    ar.counted(battle_enemy, modConst->MAX_ENEMY_ARMY_NUM);
}

template <class Archive>
void DSaveHistory::sceneFields(Archive& ar) {
    // The keys and the counts of received goods lie apart in the file, with other fields between
    // them, so both places must ask the same condition or everything after them shifts.
    const bool receivedArrays = ar.version() < SaveVersion::ReceivedGoodsMap;
    const bool variableMaps = ar.version() >= SaveVersion::VariableMaps;

    ar(battle_value_a, battle_value_b, air, air_type, battle_value_c, battle_value_d, base_level);
    ar(max_round, cur_action_side, view_x, view_y);
    ar.list(map_elems);
    if (ar.version() >= kWithFog) ar.list(fog_elems);
    ar(bg_id);
    if (variableMaps)
        ar(bool_variables);
    else if constexpr (Archive::kReading)
        readBlockAsMap<int8_t>(ar, kOldVariableCount, 0, bool_variables);
    ar(game_scene, force_limit, force_limit_value);
    ar.block(force_must);
    ar.block(force_forbid);
    ar.block(setting_flag);
    ar(music_id);
    ar.text(scene_text, History::kSceneTextBytes);
    ar(highlight_area);
    if (receivedArrays) ar.block(goods_receive_keys_a);
    ar(battle_flag_a);
    if (variableMaps) {
        ar(variables);
    } else if constexpr (Archive::kReading) {
        // The width of an entry has to match the version: taken with the wrong one, the block
        // would end at another byte and each later field would be read from the wrong place.
        if (ar.version() >= SaveVersion::WideVariables)
            readBlockAsMap<int32_t>(ar, kOldVariableCount, 0, variables);
        else
            readBlockAsMap<int16_t>(ar, kOldVariableCount, 0, variables);
    }
    ar.block(var_block);
    if (receivedArrays) ar.block(goods_receive_counts_a);
    ar(free_move);
}

template <class Archive>
void DSaveHistory::progressFields(Archive& ar) {
    const int fileVersion = ar.version();
    const bool pavrud = SaveVersion::isPavrudLayout(fileVersion);

    ar.since(1031, r_script_index);
    // The block has no count of its own to go by here, so the list must have its length before it
    // is read: 250 in a pavrud layout, else the own army's capacity.
    spareInts.resize(pavrud ? kPavrudSpareInts : ownCapacity());
    if (fileVersion >= kWithSpareInts) ar.block(spareInts);
    ar.since(1037, guide_flag);
    ar.since(1039, save_switch);
    ar.since(1044, msg_value_a, msg_value_b, msg_value_c);
    ar.since(1047, gold);
    if (fileVersion >= kWithNewStoreTime) {
        ar.text(store_time_new, kTimeBytes);
        ar(newTimeFlag);
    }
    if (fileVersion >= kWithGoodSeids) ar.counted(Good_seid);
    if (fileVersion >= kWithHistoricalInfos) ar.list(historical_infos);
    ar.since(1064, facelift_values[0], facelift_values[1], battle_counter);
    ar.since(1065, merit_total, merit_points);
    ar.since(1066, extra_max_round);
    // The second pair came with a later version than the first, so it stands after the fields of
    // 1065 and 1066 instead of beside it. big_map_pos is split in the same way below.
    ar.since(1069, facelift_values[2], facelift_values[3]);
    if (fileVersion >= kWithSkins) {
        ar.list(skingood_list);
        ar.list(actorskin_list);
    }
    if (pavrud) {
        // These words are read only to get past them, and a list of more than 200 is refused.
        std::vector<int16_t> dropped;
        if (fileVersion >= kWithPavrudDroppedWords) ar.list(dropped);
        if constexpr (Archive::kReading) ar.require(dropped.size() <= kPavrudDroppedWords);
        // Ends this function alone: laterFields() still runs for such a save and goes by the
        // version number.
        return;
    }
    if (fileVersion >= kWithStageStates) {
        ar.list(ptrGkState);
        ar(big_map_pos[0]);
    }
    ar.since(1084, big_map_pos[1]);
    ar.since(1085, big_map_pos[2], big_map_pos[3]);
    if (fileVersion >= kWithSkillUseLists) ar.list(skillUsedLists);
    if (fileVersion >= kWithCodexGains) {
        ar.list(tujian_gain);
        ar(historicalInfoPosPercent);
        ar.block(historicalInfoHeight);
    }
}

template <class Archive>
void DSaveHistory::laterFields(Archive& ar) {
    const int fileVersion = ar.version();
    if (fileVersion >= kWithGksR) ar.counted(gksR);
    if (fileVersion >= kWithArray50) ar.counted(array_50);
    if (fileVersion >= kWithRewardTexts) {
        ar.text(reward_name, kTitleBytes);
        ar.text(reward_text_2, kTitleBytes);
    }
    if (fileVersion >= kWithSpareText) ar.text(spareText, kSpareTextBytes);
    if (fileVersion >= kWithWorldBoss) {
        ar(stage_id, world_boss_id);
        ar.text(world_boss_id_list, History::kBossListBytes);
        ar(world_boss_total_hurt);
    }
    // The second half exists only in the versions between its introduction and the map that
    // replaced both halves.
    if (fileVersion >= SaveVersion::SecondReceivedHalf && fileVersion < SaveVersion::ReceivedGoodsMap) {
        ar.block(goods_receive_keys_b);
        ar.block(goods_receive_counts_b);
    }
    ar.since(SaveVersion::ReceivedGoodsMap, m_ownXianRenGoods);
    ar.since(1121, used_item_num);
    ar.since(1129, battle_mode);
    ar.since(1130, tower_id, tower_war_id);
    ar.since(1131, dispatch_value);
    ar.since(SaveVersion::StoryGoesOn, r_script_goes_on);
    if (fileVersion >= SaveVersion::GrantsHeld) {
        ar.chars(playthrough_id, kPlaythroughIdBytes);
        ar.list(grants_held);
    }
}

/// The block covers the consumable rows of the item table that the save was made with.
void DSaveHistory::readConsumableBlock(SaveReader& ar) {
    const int first = ar.convertsIds() ? qvData->assetSpecialFirstId : modConst->firstMarkedGoodIndex;
    // Both ends belong to the range: first 200 and last 249 make 50 entries.
    const int count = ar.convertsIds() ? qvData->assetSpecialLastId - first + 1 : modConst->markedGoodCount;
    if (ar.version() >= SaveVersion::WideConsumables)
        readBlockAsMap<uint16_t>(ar, count, first, consume_goods);
    else
        readBlockAsMap<int8_t>(ar, count, first, consume_goods);
    // Only the signed bytes of the older form can bring negatives: a byte of 0xFF reads as -1,
    // which is not 0 and so entered the map.
    std::erase_if(consume_goods, [](const auto& entry) { return entry.second < 0; });
}

bool DSaveHistory::parseData(DMemoryReader* reader, int fileVersion, const std::string& fileToken) {
    reset();
    version = fileVersion;
    if (version >= SaveVersion::Token) token = fileToken;

    SaveReader ar(*reader, version);
    fields(ar);
    if (!ar.ok()) return false;

    repairOlderVersions();
    if (ar.convertsIds()) convertIds();
    mergeReceivedArrays();
    // Comes after the repairs, the conversion and the merge, so that the record is in its final
    // form by then.
    if (ar.convertsIds() && qvData->assetNameMap.contains(qvData->playerToken)) uploadSaveData();
    return true;
}

void DSaveHistory::repairOlderVersions() {
    for (DSaveHistoryActor& actor : actors) {
        const ActorAttr* row = qvData->dicHero.find(actor.actor_id);
        // An actor whose id is not in today's table stays as the file has it.
        if (!row) continue;
        if (actor.image_id == -1) actor.image_id = row->rimg_id;
        if (version < SaveVersion::OwnBattleImages)
            actor.history_image_fight_id = row->imgid != 0 ? row->imgid : qvData->dicJobExtraB[row->jobid];
    }
    // A value above Snow is lowered to Snow; lower ones stay.
    if (version < SaveVersion::Eclipse) air = std::min(air, Weather::Snow);
    if (version < SaveVersion::LongForbiddenList && !SaveVersion::isPavrudLayout(version))
        for (size_t i = kOldForbiddenSlots; i < force_forbid.size(); ++i)
            if (force_forbid[i] == 0) force_forbid[i] = -1;
}

void DSaveHistory::convertIds() {
    // Must go before the keys change: if item 5 with 3 pieces and item 6 with 0 both became item
    // 9, the empty entry would overwrite the 3.
    std::erase_if(consume_goods, [](const auto& entry) { return entry.second <= 0; });
    consume_goods = withConvertedKeys(consume_goods, AssetIds::item);
    m_ownXianRenGoods = withConvertedKeys(m_ownXianRenGoods, AssetIds::goldId);
    AssetIds::convertSeids(Good_seid);
}

void DSaveHistory::mergeReceivedArrays() {
    // From that version on the file holds the map itself, and the arrays were not read.
    if (version >= SaveVersion::ReceivedGoodsMap) return;
    const auto merge = [this](const ReceivedHalf& keys, const ReceivedHalf& counts) {
        // A key that occurs twice keeps its last count, so the free slots, which share one key,
        // end up as one entry, and the second half wins over the first.
        for (int i = 0; i < kReceivedHalf; ++i) m_ownXianRenGoods[keys[i]] = counts[i];
    };
    merge(goods_receive_keys_a, goods_receive_counts_a);
    if (version >= SaveVersion::SecondReceivedHalf) merge(goods_receive_keys_b, goods_receive_counts_b);
}

void DSaveHistory::saveData(DMemoryWriter* writer, Stamp stamp) {
    version = SaveVersion::Current;
    // The token of the loaded save goes before the player's. It is cut to one byte less than its
    // field, just as CloudCopy cuts the account's token before it compares the two.
    token =
        (qvData->loadedSaveToken.empty() ? qvData->playerToken : qvData->loadedSaveToken).substr(0, kTokenBytes - 1);
    if (!funConst->OldGamePath.empty()) assetMapped = 1;
    // A rewrite of an existing save passes AsMade and so keeps the times that were read.
    if (stamp == Stamp::Now) {
        store_time = getTimeString().substr(0, kTimeBytes - 1);
        // With the zone's offset, so that the moment of the save reads the same in any zone that the device moves to.
        store_time_new = momentText();
        newTimeFlag = 1;
    }

    SaveWriter ar(*writer);
    // Version and token are written here, not in fields(), because the parser reads these two
    // itself before it hands over the rest.
    ar(version);
    ar.text(token, kTokenBytes);
    fields(ar);
}

void DSaveHistory::reduce() {
    // Both the cloud store and the setting are needed for the stricter rule.
    const bool dropOtherSides = StoreManager::getInstance()->useNewStore() && funConst->AUTO_DELETE_FRIEND_ANEMY;
    const auto isListed = [this](int16_t id) {
        return std::ranges::any_of(std::array{&army, &rede_actors, &battle_own, &battle_friend, &battle_enemy},
                                   [id](const ActorIds* ids) { return std::ranges::count(*ids, id) > 0; });
    };
    std::erase_if(actors, [&](const DSaveHistoryActor& actor) {
        // An actor in one of the five lists stays whatever its flags. Any other needs force_save,
        // and under the stricter rule must also not be of side Friend, Enemy or None.
        if (isListed(static_cast<int16_t>(actor.actor_id))) return false;
        const auto side = static_cast<Side>(actor.side);
        const bool otherSide = side == Side::Friend || side == Side::Enemy || side == Side::None;
        return !actor.force_save || (dropOtherSides && otherSide);
    });
}
