/*
 * Moves one general's record between a save file and memory, with the same templates for reading
 * and writing. The fields go in file order: ids, numbers, states and looks, growth, then one of
 * two tails, chosen by whether the version has the pavrud layout. The archive carries the version,
 * and each helper goes on where the one before it stopped, so a line that is moved or skipped
 * shifts everything behind it. When reading, a last step notes the version, pads short lists and
 * brings older or foreign values up to date.
 */
#include "state/save/DSaveHistoryActor.h"

#include "data/ModConst.h"
#include "platform/engine/system/Log.h"
#include "state/save/AssetIds.h"
#include "state/save/SaveArchive.h"

namespace {

// Versions of the save format from which a record holds these fields.
constexpr int kWithHeroSeids = 1036;
constexpr int kWithSetHeroSeids = 1038;
constexpr int kWithConsumedSeids = 1059;
// The pavrud layout has its own thresholds for data that the main layout holds too: counters from
// 1077 against 1079, effect lists from 1082 against 1078. The pairs can't be merged.
constexpr int kWithCountersInPavrud = 1077;
constexpr int kWithSeidListsInPavrud = 1082;
constexpr int kWithSeidLists = 1078;
constexpr int kWithCounters = 1079;
constexpr int kWithConsumedSpids = 1087;
constexpr int kWithSpids = 1088;
constexpr int kWithCtorWordA = 1102;
constexpr int kWithCtorWordsBC = 1103;
constexpr int kWithSpidIntList = 1109;
constexpr int kWithStolenValues = 1113;
constexpr int kWithTexts = 1122;

/// An array of fixed length that was stored whole from `since` until it became sparse.
template <class Archive>
void skillBytes(Archive& ar, int since, DSaveHistoryActor::SkillBytes& bytes) {
    // Sparse is tested first, since such a version can pass the `since` test as well and would
    // then be read as a whole block. A file below both thresholds leaves the array at its full
    // length of zeros.
    if (ar.version() >= SaveVersion::Sparse)
        ar.sparse(bytes);
    else if (ar.version() >= since)
        ar.block(bytes);
}

/// The same for an array that takes the stored length.
template <class Archive>
void slots(Archive& ar, int since, DSaveHistoryActor::Words& words, int least) {
    // `least` matters to the sparse form alone. The older form brings its own count, so the list
    // can come out shorter; fields() pads ConsumeSeid for that case.
    if (ar.version() >= SaveVersion::Sparse)
        ar.sparse(words, least);
    else if (ar.version() >= since)
        ar.counted(words);
}

// Older files hold one byte per skill, at the skill's index. The map takes the nonzero ones, so
// the bytes 0, 2, 0, 1 become {1: 2, 3: 1}.
template <class Archive>
void learntSkills(Archive& ar, std::map<int, uint8_t>& skills) {
    if (ar.version() >= SaveVersion::Sparse) return ar.sparse(skills, modConst->MAX_SKILL_NUM);
    // Starts empty and takes nothing from the map, so this branch serves reading only; a writer
    // has to be at the sparse version or later.
    std::vector<uint8_t> bytes;
    ar.counted(bytes);
    for (int index = 0; index < std::ssize(bytes); ++index)
        if (bytes[index] != 0) skills[index] = bytes[index];
}

// Grows a list with zeros and never shortens it: padded to 25, a list of 10 gains 15 zeros and a
// list of 30 stays as it is.
void padTo(DSaveHistoryActor::Words& words, int least) {
    if (std::ssize(words) < least) words.resize(least);
}

}  // namespace

DSaveHistoryActor::DSaveHistoryActor() {
    // A negative MAX_SKILL_NUM would turn into a huge unsigned size, so it counts as 0.
    skill_marks = skill_used_marks = ConsumeSkill = SkillBytes(std::max<int>(modConst->MAX_SKILL_NUM, 0));
}

// Answers for the source file, not for whether `name` is empty: save_version stays 0 until
// fields() has read a record.
bool DSaveHistoryActor::hasName() const {
    return save_version >= SaveVersion::GeneralNames;
}

bool DSaveHistoryActor::hasNameParts() const {
    return SaveVersion::hasWideHp(save_version);
}

template <class Archive>
void DSaveHistoryActor::fields(Archive& ar) {
    const int version = ar.version();
    ar(actor_id, occupation_id, direction, init_mark, hide, spare_word_a, spare_word_b, spare_word_c, x, y);
    numberFields(ar);
    ar(exp, weapon, coat, assist_good);
    stateAndLookFields(ar);
    growthFields(ar);
    // The two tails hold different sets of fields in a different order, so a version must take
    // exactly one of them.
    if (SaveVersion::isPavrudLayout(version)) {
        pavrudFields(ar);
    } else {
        missionAndNameFields(ar);
        effectFields(ar);
    }

    if constexpr (Archive::kReading) {
        // The member has 16 bits. Clamping keeps a version from wrapping round: 70000 becomes
        // 65535 instead of 4464, and a negative one becomes 0.
        save_version = static_cast<uint16_t>(std::clamp<int>(version, 0, UINT16_MAX));
        // Lists are padded only for versions that hold them; in an older record hero_seids stays
        // empty.
        if (version >= kWithHeroSeids) padTo(hero_seids, kLeastHeroSeids);
        if (version >= kWithConsumedSeids) padTo(ConsumeSeid, modConst->MAX_COMSUME_SEID_NUM);
        // Depends on the file's version and on the game's setting together, and has to wait until
        // both the base and the current abilities are read.
        if (version < SaveVersion::FullBaseAbilities && modConst->IS_HALF_BASEABILITY == 0) doubleBaseAbilities();
        if (ar.convertsIds()) {
            takeLooksFromTables();
            for (Words* seids : {&AcquisitionSeid, &ConsumeSeid, &seid_list_a}) AssetIds::convertHeldSeids(*seids);
        }
    }
}

template <class Archive>
void DSaveHistoryActor::numberFields(Archive& ar) {
    // Picks the width in the file, while the members stay 32 or 64 bits wide. The narrow form is
    // unsigned, so a stored 40000 is read as 40000 and not as a negative number.
    const auto number = [&ar](auto&... values) {
        if (ar.version() >= SaveVersion::WideAbilities)
            ar.template as<int32_t>(values...);
        else
            ar.template as<uint16_t>(values...);
    };
    // Hit points have three widths: 64 bits where the version has wide ones, otherwise the 32 or
    // 16 bits of the other numbers.
    const auto hitPoints = [&](int64_t& value) {
        if (SaveVersion::hasWideHp(ar.version()))
            ar(value);
        else
            number(value);
    };
    hitPoints(base_hp);
    number(base_mp);
    hitPoints(cur_hp);
    number(cur_mp, base_power, base_defence, base_intellegence, base_explosion, base_fortune, base_speed);
    number(power, defence, intellegence, explosion, fortune, level);
}

template <class Archive>
void DSaveHistoryActor::stateAndLookFields(Archive& ar) {
    ar(acted, side, state_951, state_952, state_953, state_954, state_955, state_932, state_933, state_934, state_935);
    // These two came later than their neighbours but sit in the middle of the record, so new
    // fields are not always at its end.
    ar.since(1116, state_937, state_956);
    learntSkills(ar, learnt_skills);
    skillBytes(ar, 1073, skill_marks);
    ar(style, occu_limit, mission_word_a, table_word_g, face_id, state_931);
    ar(history_occupation_id, history_image_fight_id, state_936, image_id, image_change_occu_id, force_save);
    ar.since(1032, is_assist);
    ar.since(1033, table_word_a, table_word_b, table_word_c, table_word_d, table_word_e);
}

template <class Archive>
void DSaveHistoryActor::growthFields(Archive& ar) {
    if (ar.version() >= kWithHeroSeids) ar.counted(hero_seids);
    if (ar.version() >= kWithSetHeroSeids) ar.counted(set_hero_seid);
    skillBytes(ar, 1041, skill_used_marks);
    ar.since(1042, good_effect_word);
    ar.since(1043, battle_word_a);
    ar.since(1046, battle_flag_b, battle_word_c, battle_word_d);
    ar.since(1048, bust_style);
    slots(ar, 1049, AcquisitionSeid, kLearntSlots);
    ar.since(1050, phase_word_a, phase_word_b);
    ar.since(1051, battle_word_e);
    ar.since(1052, extra_power, extra_defence, extra_intellegence, extra_explosion, extra_fortune);
    ar.since(1054, enemy_control_a, enemy_control_b);
    ar.since(1055, consume_image_fight_id);
    ar.since(1056, battle_word_f);
    ar.since(1058, free_allocation);
    slots(ar, 1059, ConsumeSeid, modConst->MAX_COMSUME_SEID_NUM);
    // INT_MIN makes the `since` test pass for any version, so each file from before the sparse
    // form is taken to hold this block.
    skillBytes(ar, INT_MIN, ConsumeSkill);
    ar.since(1061, enable_set_occupation_id);
    ar.since(1063, battle_word_g);
    ar.since(1068, buff_state);
    ar.since(1070, friend_control_a, friend_control_b);
    ar.since(1074, recover_word);
    ar.since(1076, spid_flag);
}

// Shared by both tails, which call it from different versions on. The last value is is_end_type6,
// after type 12, as the file has it.
template <class Archive>
void DSaveHistoryActor::counterFields(Archive& ar) {
    ar(trainingPoints, total_hurt_num, single_hurt_num, total_kill_num, single_kill_num, use_skill_num, use_good_num);
    ar(is_end_type1, is_end_type1a, is_end_type2, is_end_type3, is_end_type4, is_end_type5);
    ar(is_end_type8, is_end_type9, is_end_type10, is_end_type11, is_end_type12, is_end_type6);
}

template <class Archive>
void DSaveHistoryActor::pavrudFields(Archive& ar) {
    engine::log::debug("DHistoryParser in pavrud");
    // None of the names or later effects are read in this layout; those members keep their
    // defaults.
    if (ar.version() >= kWithCountersInPavrud) counterFields(ar);
    ar.since(1078, mission_end_ids);
    if (ar.version() >= kWithSeidListsInPavrud) {
        ar.counted(seid_list_a);
        ar.counted(seid_list_b);
    }
    ar.since(1083, battle_word_h, battle_word_i, battle_mods_a, battle_mods_b);
}

template <class Archive>
void DSaveHistoryActor::missionAndNameFields(Archive& ar) {
    const int version = ar.version();
    if (version >= kWithCounters) counterFields(ar);
    if (version >= SaveVersion::Sparse)
        ar.sparse(mission_end_ids);
    else
        ar.since(1080, mission_end_ids);
    if (version >= kWithSeidLists) {
        ar.counted(seid_list_a);
        ar.counted(seid_list_b);
    }
    if (version >= kWithConsumedSpids) ar.counted(ConsumeSpid);
    slots(ar, 1089, ScriptSpid, kLearntSlots);
    if (version >= kWithSpids) ar.counted(spids);
    ar.since(1092, battle_word_h);
    ar.since(1093, battle_word_i);
    ar.since(1094, battle_word_j);
    // battle_mods_a shares the test with the name and lies between it and hp_word, so the two
    // belong together.
    if (version >= SaveVersion::GeneralNames) {
        ar.chars(name, kNameBytes);
        ar(battle_mods_a);
    }
    ar.since(1097, hp_word, battle_mods_b);
    // The name parts have no threshold of their own but come with wide hit points, which is also
    // what hasNameParts() tests.
    if (SaveVersion::hasWideHp(version)) {
        ar.chars(name_part_b, kNamePartBytes);
        ar.chars(name_part_c, kNamePartBytes);
    }
}

template <class Archive>
void DSaveHistoryActor::effectFields(Archive& ar) {
    const int version = ar.version();
    ar.since(1100, spid_enabled);
    ar.since(1101, hp_word_b);
    // The members are 32 bits wide but the file keeps 16 without a sign, so a value has to lie
    // within 0 to 65535 to survive a save.
    if (version >= kWithCtorWordA) ar.template as<uint16_t>(ctor_word_a);
    if (version >= kWithCtorWordsBC) ar.template as<uint16_t>(ctor_word_b, ctor_word_c);
    ar.since(1104, battle_mods_c);
    ar.since(1108, spid_word);
    if (version >= kWithSpidIntList) ar.counted(spid_int_list);
    ar.since(1111, mission_word_b, mission_word_c, mission_word_d);
    if (version >= kWithStolenValues) {
        ar.list(stolen_values);
        ar(ability_steal);
    }
    ar.since(1115, pair_map);
    ar.since(1117, washedTimes);
    ar.since(1119, state_word_a, state_word_b, state_word_c, state_map_a, state_word_d, state_map_b);
    ar.since(1140, state_957, buff_flag_b, buff_stacks);
    // The thresholds don't ascend here, and sorting them would break the layout. A file of version
    // 1141 holds the 1140 group, skips this field and goes on with buff_seids.
    ar.since(1142, state_959);
    ar.since(1141, buff_seids, init_long, init_word_a, init_word_b);
    ar.since(1120, super_cond_seids, super_cond_seid_rounds);
    if (version >= kWithTexts)
        for (std::string* text : {&text_a, &text_b, &text_c, &text_d}) ar.chars(*text, kTextBytes);
    ar.since(1124, super_cond_params, super_cond_params_rounds);
    ar.since(1125, init_word_c);
    ar.since(1126, init_word_d);
    ar.since(1127, init_word_e);
    ar.since(1128, nested_map_a, nested_map_b);
    ar.since(1129, mirrow_power, mirrow_defence, mirrow_intellegence, mirrow_explosion, mirrow_fortune);
    ar.since(1130, ctor_word_d);
    ar.since(1132, init_word_f, init_word_g, init_word_h);
    ar.since(1133, spid_word_a, spid_word_b, spid_word_c);
    ar.since(1134, init_word_i);
    ar.since(1135, mission_status);
    ar.since(1136, consume_seid_map);
    ar.since(1137, int_map_c);
}

/// The predecessor game's picture numbers mean nothing here.
void DSaveHistoryActor::takeLooksFromTables() {
    // A lookup that finds nothing leaves the number that was read from the file. The job's picture
    // goes by occupation, the general's picture and face by general.
    if (const int* image = qvData->dicJobExtraB.find(occupation_id)) history_image_fight_id = *image;
    if (const ActorAttr* row = qvData->dicHero.find(actor_id)) {
        image_id = row->rimg_id;
        face_id = row->face_id;
    }
}

void DSaveHistoryActor::doubleBaseAbilities() {
    // The pairs hold references, so the loop below changes the members themselves. Hit points,
    // magic points and speed are left out.
    const std::pair<int32_t&, int32_t&> abilities[] = {{power, base_power},
                                                       {defence, base_defence},
                                                       {intellegence, base_intellegence},
                                                       {explosion, base_explosion},
                                                       {fortune, base_fortune}};
    for (const auto& [current, base] : abilities) {
        // The current value must rise before the base is doubled. With power 120 and base 50 the
        // result is 170 and 100; in the other order power would gain 100.
        current += base;
        base *= 2;
    }
}

// The template bodies are in this source file, so the archives that other files use need their
// instantiations made here.
INSTANTIATE_SAVE_RECORD(DSaveHistoryActor);
