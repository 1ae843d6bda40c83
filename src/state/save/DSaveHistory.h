#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "state/HeldGrants.h"
#include "state/save/DSaveHistoryActor.h"
#include "state/save/DSaveHistoryGood.h"
#include "state/save/SmallRecords.h"

class SaveReader;

/// The root record of a save: a flat image of the game state, under the state's own member names.
/// The id lists carry their counts as their sizes.
struct DSaveHistory {
    static constexpr int kTokenBytes = 101, kTitleBytes = 30, kTimeBytes = 20, kPlaythroughIdBytes = 64;
    static constexpr int kSortieSlots = 50;
    static constexpr int kReceivedHalf = 1000;
    /// The key of a slot of the older table of received goods that holds no goods.
    static constexpr int32_t kFreeReceivedSlot = -1;

    using ActorIds = std::vector<int16_t>;
    using ReceivedHalf = std::array<int32_t, kReceivedHalf>;

    DSaveHistory();

    /// Everything but `slot`.
    void reset();
    /// Reads what follows the version word and the token. After a failure the record is of no use.
    bool parseData(DMemoryReader* reader, int fileVersion, const std::string& fileToken);
    /// Reserved for a later format; reads nothing.
    bool parseDataNew(DMemoryReader*, int, const std::string&) { return true; }
    /// Whether a record written takes the time of writing, as a save does, or keeps the time that the save was made,
    /// as a save rewritten in the current layout or with the account's token does: it is still the player's save of
    /// then, which its cloud copy and the other devices' saves are judged by.
    enum class Stamp { Now, AsMade };
    /// Stamps the record with the current version, the token and, unless it keeps its own, the time, and writes all
    /// of it.
    void saveData(DMemoryWriter* writer, Stamp stamp = Stamp::Now);
    /// Drops the generals that a load can rebuild from the tables.
    void reduce();
    /// Sends a converted save of the predecessor game to the service, as a document.
    void uploadSaveData();

    int32_t version = 0;
    std::string token;
    int32_t assetMapped = 0;  ///< 1 when the ids are already this game's
    int32_t game_state = 0;
    std::string event_name, scene_name, battle_name, chapter_name;
    std::string store_time;
    std::string store_time_new;  ///< digits from the year to the second
    int32_t newTimeFlag = 0;     ///< 1 when `store_time_new` is filled
    int32_t main_level = 0;

    std::vector<DSaveHistoryActor> actors;
    ActorIds army, rede_actors, battle_own, battle_friend, battle_enemy;
    std::vector<DSaveActorSkillUsedList> skillUsedLists;
    std::vector<DSaveSkinChangeGood> skingood_list;
    std::vector<DSaveActorChangeSkinInfo> actorskin_list;

    std::vector<DSaveHistoryGood> goods;
    std::map<int, int> consume_goods, m_ownXianRenGoods, used_item_num;
    ReceivedHalf goods_receive_keys_a{}, goods_receive_keys_b{}, goods_receive_counts_a{}, goods_receive_counts_b{};
    std::vector<int16_t> Good_seid;
    std::vector<int32_t> tujian_gain;
    int32_t money = 0, gold = 0, gauge = 0, merit_total = 0, merit_points = 0;

    int32_t cur_round = 0, max_round = 0, extra_max_round = 0, cur_action_side = 0, view_x = 0, view_y = 0;
    int16_t battle_value_a = 0, battle_value_b = 0, air = 0, air_type = 0, battle_value_c = 0, battle_value_d = 0;
    int16_t base_level = 0;
    int16_t msg_value_a = 0, msg_value_b = -1, msg_value_c = 0;
    std::vector<DSaveMapElem> map_elems;
    std::vector<DSaveFogElem> fog_elems;
    std::array<int16_t, 5> highlight_area{};
    std::array<int32_t, 4> facelift_values{-1, -1, -1, -1};
    int32_t battle_counter = -1;
    int32_t battle_mode = 0, tower_id = 0, tower_war_id = 0, dispatch_value = 0;
    int32_t world_boss_id = 0, world_boss_total_hurt = 0;
    std::string world_boss_id_list, reward_name, reward_text_2;

    int32_t bg_id = 0, game_scene = 0, stage_id = -1, music_id = 0, free_move = 0, r_script_index = -1;
    std::string scene_text;
    int16_t force_limit = 0;
    int32_t force_limit_value = 0;
    std::array<int16_t, kSortieSlots> force_must{};
    std::vector<int16_t> force_forbid;  ///< MAX_OWN_ARMY_NUM entries
    std::array<int8_t, 8> setting_flag{};
    int8_t battle_flag_a = 0, guide_flag = 0;
    int16_t save_switch = 0;
    int8_t r_script_goes_on = 0;

    std::map<int, bool> bool_variables;
    std::map<int, int> variables;
    std::array<int32_t, 4096> var_block{};

    std::vector<int32_t> gksR = std::vector<int32_t>(1000);
    std::vector<int32_t> array_50 = std::vector<int32_t>(50);
    std::vector<DSaveGkState> ptrGkState;
    std::array<int16_t, 4> big_map_pos{};
    std::vector<DSaveHistoricalInfo> historical_infos;
    std::array<float, 5> historicalInfoPosPercent{};
    std::array<int32_t, 5> historicalInfoHeight{};

    std::string playthrough_id;
    std::vector<HeldGrant> grants_held;

    std::vector<int32_t> spareInts;  ///< MAX_OWN_ARMY_NUM entries that nothing fills
    std::string spareText;

    // Not in the file.
    int32_t buyGoodsListCounts = 0;
    int32_t slot = -1;  ///< the slot that was asked for

    bool operator==(const DSaveHistory&) const = default;

private:
    template <class Archive>
    void fields(Archive& ar);
    template <class Archive>
    void partyFields(Archive& ar);
    template <class Archive>
    void sceneFields(Archive& ar);
    template <class Archive>
    void progressFields(Archive& ar);
    template <class Archive>
    void laterFields(Archive& ar);
    void readConsumableBlock(SaveReader& ar);
    void repairOlderVersions();
    void convertIds();
    void mergeReceivedArrays();
};
