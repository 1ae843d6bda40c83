/*
 * Loads the rules of combat: skills and their abilities, attack and effect ranges, terrain,
 * weather, time, formations and buffs. A skill doesn't copy its ability but points to it, and
 * dicSkillMap points to skills, so these links are made anew whenever a table behind them is
 * loaded. Ranges are lists of cell offsets, except that a single point with a reserved x turns the
 * count into a negative code. initSkillLandInfo reads no file; it turns the terrains' effect lists
 * around and so needs getDicLands to have run.
 */
#include <span>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/Columns.h"

using namespace tables;

namespace {

/// A range of one point with this x is no list of cells; its count becomes a code that the battle interprets.
struct SpecialRange {
    int x, count;
};

// All the codes are negative, so they can't be confused with a real number of points.
constexpr SpecialRange kSpecialAttackRanges[] = {{999, -1}, {995, -5}};
constexpr SpecialRange kSpecialEffectRanges[] = {{996, -4},  {997, -3},  {998, -2},  {993, -6},  {992, -8},
                                                 {987, -17}, {988, -18}, {989, -19}, {888, -100}};

/// A pattern's row is its place in the file, whatever id it carries.
void loadRanges(Table<HitType>& patterns, const char* path, std::span<const SpecialRange> specialRanges) {
    const TableFile file(path);
    for (int i = 0; i < file.size(); ++i) {
        Json::Value points;
        // A row that can't be parsed leaves its place in the table as it was. The index still
        // moves on, so the patterns after it keep their own places.
        if (!js::parse(file[i].text("json"), points)) continue;
        HitType pattern;
        for (const TableRow& point : TableRow::rowsOf(points))
            pattern.points.push_back({point.number("x"), point.number("y")});
        // Set before the loop below, which may replace it with a code.
        pattern.count = pattern.points.size();
        for (const SpecialRange& special : specialRanges) {
            // Only a lone point counts as special: one point with x 996 in the effect table gives
            // count -4, while two points give 2 whatever their x. The point itself stays in the
            // list, where canRangeEffect looks for it.
            if (pattern.points.size() == 1 && pattern.points[0].x == special.x) pattern.count = special.count;
        }
        // The table isn't cleared beforehand, so rows beyond the end of a shorter file would
        // remain from an earlier load.
        patterns.set(i, std::move(pattern));
    }
}

FrameAbility readFrames(const TableRow& row, const std::string& part) {
    // The part is a prefix of every key: "move" reads "move_frame_fps", and "effect" reads
    // "effect_frame_fps" from the same row.
    return {.frame_prename = row.text(part + "_frame_prename"),
            .frame_merge = row.number(part + "_frame_merge"),
            .frame_index_start = row.number(part + "_frame_index_start"),
            .frame_index_end = row.number(part + "_frame_index_end"),
            .frame_fps = row.number(part + "_frame_fps"),
            .sound_id = row.number(part + "_sound_id")};
}

/// Runs after each of the three tables, so that no skill points into rows that were replaced.
void linkHighSkills(ChessData& data) {
    for (SkillAttr& skill : data.dicSkill) {
        const auto isItsAbility = [&](const auto& ability) { return ability.ability_id == skill.skill_high; };
        // The straight abilities are searched first, so if both tables hold the id, the straight
        // one wins. At most one of the two pointers is set, and both are null when no ability has
        // the id.
        skill.straightAbility = data.dicStraightSkillAbility.findIf(isItsAbility);
        skill.shootAbility = skill.straightAbility ? nullptr : data.dicShootSkillAbility.findIf(isItsAbility);
    }
}

}  // namespace

void ChessData::getdicseid() {
    const TableFile file("json/dic_seid.json");
    if (!file) return;
    using R = Seid;
    dicSeid.clear();
    // Counts the file's rows. If a seid is repeated, the later row replaces the earlier in
    // dicSeid, and this number is then larger than the table.
    dicSeidNum = file.size();
    for (const TableRow& row : file) {
        dicSeid[row.number("seid")] = makeRecord<R>(row, {{"seid", &R::seid},
                                                          {"imgid", &R::imgid},
                                                          {"display", &R::display, kOptional},
                                                          {"sename", &R::sename, kLongName},
                                                          {"special_effe", &R::special_effe},
                                                          {"type", &R::type},
                                                          {"Info", &R::Info, kParagraph}});
    }
}

void ChessData::getDicStraightSkillAbility() {
    using R = StraightSkillAbility;
    load(dicStraightSkillAbility, "json/dic_straight_skill_ability.json",
         {{"ability_id", &R::ability_id}, {"area_type", &R::area_type}},
         [](R& ability, const TableRow& row) { ability.effectFrame = readFrames(row, "effect"); });
    // In the usual order the skills aren't loaded yet and there is nothing to link; getDicSkill
    // then makes the links. The call matters when this table is loaded again later, because the
    // skills would otherwise point to the old rows.
    linkHighSkills(*this);
}

void ChessData::getDicShootSkillAbility() {
    using R = ShootSkillAbility;
    load(dicShootSkillAbility, "json/dic_shoot_skill_ability.json",
         {{"ability_id", &R::ability_id},
          {"area_type", &R::area_type},
          {"move_type", &R::move_type},
          {"move_speed", &R::move_speed, kThousandths},
          {"scale_start", &R::scale_start, kThousandths},
          {"scale_end", &R::scale_end, kThousandths},
          {"rotate", &R::rotate},
          {"rotate_angle", &R::rotate_angle}},
         [](R& ability, const TableRow& row) {
             ability.moveFrame = readFrames(row, "move");
             ability.effectFrame = readFrames(row, "effect");
         });
    linkHighSkills(*this);
}

void ChessData::getDicSkill() {
    using R = SkillAttr;
    const auto readLists = [](R& skill, const TableRow& row) {
        const NumberList cooldown = GetSeidData(row.text("cooldown"));
        // Missing places get 1, not 0, and surplus numbers are ignored. A cell "3&2" gives 3 and
        // 2, and then 1 for each place that is left.
        for (int i = 0; i < std::ssize(skill.cooldown); ++i) skill.cooldown[i] = cooldown.inRange(i) ? cooldown[i] : 1;
        skill.effect = getCommonMap(row.text("effect"));
    };
    load(dicSkill, "json/dic_skill.json",
         {{"skid", &R::skid, kMinusOne},
          {"type", &R::type},
          {"object", &R::object},
          {"atkid", &R::atkid, kMinusOne},
          {"mpid", &R::mpid, kMinusOne},
          {"imgid", &R::imgid, kMinusOne},
          {"mp_consume", &R::mp_consume},
          {"enemy_strict", &R::enemy_strict},
          {"skill_mod_enable", &R::skill_mod_enable},
          {"name", &R::name, kName},
          {"info", &R::info, kParagraph},
          {"eff_txt", &R::eff_txt, kLongName},
          {"seid", &R::seid},
          {"skill_type", &R::skill_type},
          {"hurt_num", &R::hurt_num},
          {"mark_num", &R::mark_num},
          {"seid_mark_num", &R::seid_mark_num},
          {"ex_seid_mark_num", &R::ex_seid_mark_num, kOptional},
          {"single", &R::single},
          {"skill_limit", &R::skill_limit},
          {"skill_act", &R::skill_act, kMinusOne},
          {"skill_meff", &R::skill_meff},
          {"ex_seid", &R::ex_seid, kSigned16},
          {"skill_high", &R::skill_high},
          {"enable_to_back", &R::enable_to_back},
          {"link_skid", &R::link_skid}},
         readLists);
    // Needs the new rows in place, because it writes the pointers into the skills themselves.
    linkHighSkills(*this);
    // The old pointers led to rows that the load may have replaced. The keys are the stored ids,
    // one lower than in the file, and the last of several skills with one id is found.
    dicSkillMap.clear();
    for (SkillAttr& skill : dicSkill) dicSkillMap[skill.skid] = &skill;
}

void ChessData::getDicSkillAct() {
    using R = SkillActAttr;
    load(dicSkillAct, "json/dic_skill_act.json",
         {{"skillactid", &R::skillactid, kMinusOne},
          {"imageid", &R::imageid, kMinusOne},
          {"soundid", &R::soundid},
          {"delay1", &R::delay1},
          {"delay2", &R::delay2},
          {"framedx", &R::framedx},
          {"framedy", &R::framedy},
          {"trans", &R::trans},
          {"maxindex", &R::maxindex},
          {"speed", &R::speed},
          {"imgindex", &R::imgindex, kSigned16}},
         [](R& animation, const TableRow& row) {
             // With the older sounds the cell isn't read and soundPre keeps its default.
             if (modConst->NEW_PLAY_SOUNDS == 1) animation.soundPre = row.number("soundPre");
         });
}

void ChessData::getDicAtkSe() {
    loadRanges(atkSe, "json/dic_atk_se.json", kSpecialAttackRanges);
}

void ChessData::getDicMpSe() {
    // This table has its own set of codes. A lone point with x 999 isn't among them and keeps
    // count 1, though canRangeEffect would still take it for the whole map.
    loadRanges(mpSe, "json/dic_mp_se.json", kSpecialEffectRanges);
}

void ChessData::getDicLands() {
    using R = LandformAttr;
    load(mapTerrain, "json/map_terrain.json",
         {{"mapid", &R::mapid, kMinusOne},
          {"name", &R::name, kShortName},
          {"effect", &R::effect, kSigned16},
          {"music", &R::music},
          {"type", &R::type},
          {"seid", &R::seid, kSigned16}});
}

void ChessData::initSkillLandInfo() {
    constexpr int kFewestLandEffects = 5;
    // Has a row for each effect and a column for each terrain, all 0 at first. There are at least
    // five rows: a LAND_LIMIT_COUNT of 3 still gives 5, while 8 gives 8.
    skillLandInfo.assign(std::max(modConst->LAND_LIMIT_COUNT, kFewestLandEffects),
                         std::vector<uint8_t>(mapTerrain.size()));
    for (int terrain = 0; terrain < mapTerrain.size(); ++terrain) {
        for (const int effect : mapTerrain[terrain].effect) {
            // A terrain in row 2 with the effects 1 and 4 sets column 2 in rows 1 and 4. An effect
            // without a row is skipped, so raising the limit is what makes higher effects count.
            if (Table<uint8_t>* terrains = skillLandInfo.find(effect)) terrains->set(terrain, 1);
        }
    }
}

void ChessData::getDicWeather() {
    using R = WeatherAttr;
    load(dicWeather, "json/dic_weather.json",
         {{"weatherid", &R::weatherid, kMinusOne},
          {"name", &R::name, kShortName},
          {"imgid", &R::imgid, kMinusOne},
          {"seid", &R::seid, kSigned16}});
}

void ChessData::getDicTimeElem() {
    using R = TimeElemAttr;
    // Here timeid and imgid are kept as the file has them, whereas the tables for weather and
    // formations store both one lower. Code that handles these tables alike must allow for that.
    load(dicTime, "json/dic_time.json",
         {{"timeid", &R::timeid},
          {"name", &R::name, kShortName},
          {"imgid", &R::imgid},
          {"type", &R::type},
          {"seid", &R::seid, kIdList}});
}

void ChessData::getDicArraySys() {
    using R = ArraySysAttr;
    load(dicArray, "json/dic_array.json",
         {{"arrayid", &R::arrayid, kMinusOne},
          {"name", &R::name, kShortName},
          {"imgid", &R::imgid, kMinusOne},
          {"seid", &R::seid, kIdList}});
}

void ChessData::getDicBuff() {
    using R = BuffInfo;
    // The id is stored unshifted, so it can be compared directly with the number in the file.
    load(dicBuff, "json/dic_buff.json",
         {{"id", &R::id},
          {"round", &R::round},
          {"probability", &R::probability},
          {"name", &R::name, width(30)},
          {"max_num", &R::max_num},
          {"seid", &R::seid}});
}
