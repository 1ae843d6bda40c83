/*
 * Holds one general as plain values, between the live HistoryActor and the bytes of a save.
 * copyFrom() fills it from the live object and copyTo() hands it back, while fields() passes the
 * members to an archive in file order. Most members came with some version of the format, so their
 * initial values also serve as the result for files that lack them. save_version remembers which
 * file a record came from, and hasName() and hasNameParts() rest on it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "state/save/DSaveHistoryGood.h"
#include "state/save/SmallRecords.h"

// A declaration is enough, as the record takes the live general only by reference and pointer.
class HistoryActor;

/// A general in a save, with its masked numbers in the clear. The members follow the order of the file.
struct DSaveHistoryActor : SaveRecord<DSaveHistoryActor> {
    // Byte lengths passed to the archive with the texts. They are part of the file format, so
    // changing one makes existing saves unreadable.
    static constexpr int kNameBytes = 20, kNamePartBytes = 10, kTextBytes = 20;
    // A floor, not a limit: a longer list from the file keeps its length.
    static constexpr int kLeastHeroSeids = 25;
    // The least length for AcquisitionSeid and ScriptSpid when they are stored sparsely.
    static constexpr int kLearntSlots = 50;
    // Fits the unsigned byte of `side`, whose initial value is 0, so a new record doesn't start
    // out with it.
    static constexpr uint8_t kNoSide = 255;

    using IntMap = std::map<int, int>;
    using Words = std::vector<int16_t>;
    using SkillBytes = std::vector<uint8_t>;  ///< MAX_SKILL_NUM entries, by skill index

    struct SuperCondParam {
        int32_t first = 0, second = 0;
        template <class Archive>
        void fields(Archive& ar) {
            // The file has `second` in front: the stored values 7, 3 give first = 3 and second =
            // 7.
            ar(second, first);
        }
        bool operator==(const SuperCondParam&) const = default;
    };

    // Takes the array sizes from modConst, which has to be set before any record is made.
    DSaveHistoryActor();

    /// Fills a fresh record.
    void copyFrom(const HistoryActor& actor);
    /// Also writes the names into the general's table row.
    void copyTo(HistoryActor* actor);

    /// Whether the file that this was read from holds `name`, and the two name parts.
    bool hasName() const;
    bool hasNameParts() const;

    // Selects the general's row in dicHero when the looks are taken from the tables.
    uint16_t actor_id = 0;
    int16_t occupation_id = 0, direction = 0, init_mark = 0, hide = 0;
    int16_t spare_word_a = 0;
    uint16_t spare_word_b = 0, spare_word_c = 0;
    uint16_t x = 0, y = 0;

    // As wide as the newest form in the file; older files store 16 or 32 bits.
    int64_t base_hp = 0;
    int32_t base_mp = 0;
    int64_t cur_hp = 0;
    int32_t cur_mp = 0;
    int32_t base_power = 0, base_defence = 0, base_intellegence = 0, base_explosion = 0, base_fortune = 0;
    int32_t base_speed = 0;
    // When the base abilities of an older file are doubled, each of these rises by its old base
    // value.
    int32_t power = 0, defence = 0, intellegence = 0, explosion = 0, fortune = 0;
    int32_t level = 0;
    int16_t exp = 0;
    DSaveHistoryGood weapon, coat, assist_good;

    uint8_t acted = 0;
    uint8_t side = 0;
    // Battle states, by their state codes.
    int8_t state_951 = 0, state_952 = 0, state_953 = 0, state_954 = 0, state_955 = 0;
    int8_t state_932 = 0, state_933 = 0, state_934 = 0, state_935 = 0, state_937 = 0, state_956 = 0;
    // Reading an older file leaves out skills whose byte is 0, so a missing key means 0. Look
    // skills up with find(), as operator[] would add entries and make equal records differ.
    std::map<int, uint8_t> learnt_skills;
    SkillBytes skill_marks;
    uint8_t style = 0;
    int16_t occu_limit = 0, mission_word_a = 0, table_word_g = 0, face_id = 0;
    int8_t state_931 = 0;
    int16_t history_occupation_id = 0, history_image_fight_id = 0, state_936 = 0, image_id = 0;
    int16_t image_change_occu_id = -1;
    int8_t force_save = 0;  ///< kept in the save even when in no list
    int16_t is_assist = 0;
    int16_t table_word_a = 0, table_word_b = 0, table_word_c = 0, table_word_d = 0, table_word_e = 0;

    // hero_seids has at least kLeastHeroSeids entries if the file holds the list at all and is
    // empty otherwise; set_hero_seid has just the count in the file.
    Words hero_seids, set_hero_seid;
    SkillBytes skill_used_marks;
    int32_t good_effect_word = 0, battle_word_a = 0, battle_flag_b = 0, battle_word_c = 0, battle_word_d = 0;
    int32_t bust_style = 0;
    Words AcquisitionSeid;  ///< learnt special effects
    // phase_word_b starts at -1, so a file of version 1049, one before these two fields, yields 0
    // and -1.
    int32_t phase_word_a = 0, phase_word_b = -1, battle_word_e = 0;
    int32_t extra_power = 0, extra_defence = 0, extra_intellegence = 0, extra_explosion = 0, extra_fortune = 0;
    int32_t enemy_control_a = 0, enemy_control_b = 0, consume_image_fight_id = 0, battle_word_f = 0;
    int32_t free_allocation = 0;
    Words ConsumeSeid;        ///< special effects from consumables
    SkillBytes ConsumeSkill;  ///< skills from consumables
    int32_t enable_set_occupation_id = 0, battle_word_g = 0;
    int8_t buff_state = 0;
    int32_t friend_control_a = 0, friend_control_b = 0, recover_word = 0;
    uint8_t spid_flag = 0;

    int32_t trainingPoints = 0, total_hurt_num = 0, single_hurt_num = 0, total_kill_num = 0, single_kill_num = 0;
    int32_t use_skill_num = 0, use_good_num = 0;
    int32_t is_end_type1 = 0, is_end_type1a = 0, is_end_type2 = 0, is_end_type3 = 0, is_end_type4 = 0;
    int32_t is_end_type5 = 0, is_end_type8 = 0, is_end_type9 = 0, is_end_type10 = 0, is_end_type11 = 0;
    int32_t is_end_type12 = 0, is_end_type6 = 0;
    // Its length is part of the format, as versions before the sparse form store the array whole.
    std::array<int16_t, 250> mission_end_ids{};
    Words seid_list_a, seid_list_b;
    Words ConsumeSpid, ScriptSpid, spids;  ///< special abilities: from consumables, learnt, and held

    int32_t battle_word_h = 0, battle_word_i = 0, battle_word_j = 0;
    std::string name;
    std::array<int32_t, 10> battle_mods_a{};
    int16_t hp_word = -1;
    std::array<int32_t, 11> battle_mods_b{};
    std::string name_part_b, name_part_c;
    uint8_t spid_enabled = 0;
    int16_t hp_word_b = 0;
    int32_t ctor_word_a = 0, ctor_word_b = 0, ctor_word_c = 0;  ///< 16 bits each in the file
    std::array<int32_t, 20> battle_mods_c{};
    int32_t spid_word = 0;
    std::vector<int32_t> spid_int_list;
    int32_t mission_word_b = 0, mission_word_c = 0, mission_word_d = 0;
    std::vector<DSaveActorIDValueMap> stolen_values;
    std::array<int32_t, 5> ability_steal{};
    std::map<int, std::pair<int, int>> pair_map;
    int32_t washedTimes = 0;

    int32_t state_word_a = 0, state_word_b = 0, state_word_c = 0;
    IntMap state_map_a;
    int32_t state_word_d = 0;
    IntMap state_map_b;
    int8_t state_957 = 0, buff_flag_b = 0;
    IntMap buff_stacks;
    int32_t state_959 = 0;
    IntMap buff_seids;
    int64_t init_long = 0;
    uint16_t init_word_a = 0, init_word_b = 0;
    IntMap super_cond_seids, super_cond_seid_rounds;
    std::string text_a, text_b, text_c, text_d;
    std::map<int, SuperCondParam> super_cond_params;
    IntMap super_cond_params_rounds;
    int32_t init_word_c = 0, init_word_d = 0, init_word_e = 0;
    std::map<int, IntMap> nested_map_a, nested_map_b;
    int32_t mirrow_power = 0, mirrow_defence = 0, mirrow_intellegence = 0, mirrow_explosion = 0, mirrow_fortune = 0;
    int32_t ctor_word_d = 0, init_word_f = 0, init_word_g = 0, init_word_h = 0;
    int32_t spid_word_a = 0, spid_word_b = 0, spid_word_c = 0, init_word_i = 0;
    IntMap mission_status, consume_seid_map, int_map_c;

    // Not passed to the archive by fields(), so it is not saved with the general; 0 in a record
    // that was never read.
    uint16_t save_version = 0;  ///< of the file that this was read from

    template <class Archive>
    void fields(Archive& ar);
    // Compares save_version too, so the same general read from files of two versions comes out
    // unequal.
    bool operator==(const DSaveHistoryActor&) const = default;

private:
    // The helpers from here to effectFields() are consecutive stretches of the record and can't be
    // called alone or in another order, as each starts where the archive stands.
    template <class Archive>
    void numberFields(Archive& ar);
    template <class Archive>
    void stateAndLookFields(Archive& ar);
    template <class Archive>
    void growthFields(Archive& ar);
    template <class Archive>
    void counterFields(Archive& ar);
    template <class Archive>
    void pavrudFields(Archive& ar);
    template <class Archive>
    void missionAndNameFields(Archive& ar);
    template <class Archive>
    void effectFields(Archive& ar);
    // Used only for saves whose ids are being converted, once the ids have been read.
    void takeLooksFromTables();
    // Must run at most once per record, as a second call would double the values again.
    void doubleBaseAbilities();
};
