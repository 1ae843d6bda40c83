/*
 * Reads the JSON tables about generals into ChessData. Most loaders hand `load` a list that pairs
 * a JSON key with a record member and a conversion, while those that derive values add a row
 * callback or walk the TableFile themselves. The order of calls matters: the player's own name
 * must be read before the two general tables, because both finish by applying it to one of their
 * rows. The turn table writes into rows of dicHero, so it has to come after that table. The grade
 * and experience loaders take settings from modConst, which must be filled first.
 */
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/ArmyAdditions.h"
#include "data/tables/Columns.h"
#include "platform/engine/system/Log.h"

using namespace tables;

namespace {

// Fixed length of dicFamehero and fameHeroKillId; both are sized to it before any row is read.
constexpr int kFameHeroes = 10;

// Values of the "type" column in dic_level_exp.json. Each one selects the list that getDicLevelExp
// fills and the settings that go with it.
enum LevelTable { kActorLevels = 1, kPlainItemLevels = 2, kSpecialItemLevels = 3 };

// Shared by getDicHero and getDicFameHero, so a column added here reaches both tables. The
// "killid" column is left out on purpose of the record: both callers keep it in a separate list
// with the same index.
ActorAttr readGeneral(const TableRow& row) {
    using R = ActorAttr;
    return makeRecord<R>(row, {{"hid", &R::hid, kMinusOne},
                               {"face_id", &R::face_id, kMinusOne},
                               {"rimg_id", &R::rimg_id, kMinusOne},
                               {"jobid", &R::jobid, kMinusOne},
                               {"atk", &R::atk},
                               {"def", &R::def},
                               {"ints", &R::ints},
                               {"burst", &R::burst},
                               {"fortune", &R::fortune},
                               {"level", &R::level},
                               {"weapon_id", &R::weapon_id, kMinusOne},
                               {"coat_id", &R::coat_id, kMinusOne},
                               {"assist_id", &R::assist_id, kMinusOne},
                               {"hp", &R::hp},
                               {"mp", &R::mp},
                               {"name", &R::name, kName},
                               {"info", &R::info, kParagraph},
                               {"kill", &R::kill, kParagraph},
                               {"retreat", &R::retreat, kParagraph},
                               {"seid", &R::seid, kUnsigned16},
                               {"good_id", &R::good_id, kUnsigned16},
                               {"tujian_id", &R::tujian_id},
                               {"level_max", &R::level_max},
                               {"up_ex", &R::up_ex},
                               {"skill", &R::skill}});
}

/// Gives one general the name that the player chose.
void nameOwnHero(ChessData& data, Table<ActorAttr>& generals) {
    // Only the first row of dicOwnhero is used, so that table must have been read before this
    // runs.
    const ArmyRename& own = data.dicOwnhero[0];
    // The hid in dicOwnhero is stored as the file has it, counting from 1, while rows of
    // `generals` count from 0: hid 1 names row 0.
    ActorAttr* general = generals.find(own.hid - 1);
    if (!general) return;
    // The table's name has to be saved before the next line overwrites it. This runs for dicHero
    // and for dicFamehero, so ownHeroName ends up with the name from whichever table was loaded
    // last and held the general.
    data.ownHeroName = general->name;
    // Surname comes first. The joined text is fitted to the width of the kName columns, since it
    // takes the place of a value read with that conversion.
    general->name = fitText(own.surname + own.name, kName.width);
}

/// Experience by level - 1. Levels that no range names need `fallback`.
NumberList readLevelExp(const TableRow& row, int levels, int fallback) {
    NumberList experience;
    // Every level starts at the fallback, so gaps between ranges need no handling later. The cast
    // keeps 16 bits: a setting above 65535 would wrap.
    experience.assign(levels, static_cast<uint16_t>(fallback));
    for (const TableRow& range : row.rows("level_exp")) {
        // A range that lacks one of its three integers is skipped as a whole, and its levels keep
        // what they had.
        if (!range.isInteger("start_level") || !range.isInteger("end_level") || !range.isInteger("experience"))
            continue;
        // Both ends are inclusive, and the start is raised to at least 1 because level 1 lives at
        // index 0. A range from 1 to 3 writes entries 0, 1 and 2. Where ranges overlap, the later
        // one wins.
        for (int level = std::max(range.number("start_level"), 1); level <= range.number("end_level"); ++level) {
            // Leaves the whole function, not just this range. With 50 levels, a range from 45 to
            // 60 fills entries 44 to 49 and then ends the reading, so ranges should stand in
            // ascending order in the file.
            if (level > levels) return experience;
            experience.set(level - 1, static_cast<uint16_t>(range.number("experience")));
        }
    }
    return experience;
}

}  // namespace

void ChessData::getDicOwnHero() {
    using R = ArmyRename;
    // The name that the player gave comes before one that the module brings.
    for (const auto place : {TableFile::Place::Writable, TableFile::Place::Resources}) {
        const TableFile file("dic_ownhero.json", place);
        // The first place that has the file decides, even if its table has no rows. When neither
        // has it, dicOwnhero keeps its former content, because the clearing comes after this test.
        if (!file) continue;
        dicOwnhero.clear();
        for (const TableRow& row : file) {
            dicOwnhero.push_back(
                makeRecord<R>(row, {{"hid", &R::hid}, {"name", &R::name, kName}, {"surname", &R::surname, kName}}));
        }
        return;
    }
}

void ChessData::getDicHero() {
    const TableFile file("json/dic_hero.json");
    if (!file) return;
    using R = ActorAttr;
    // Cleared only once the file is known to be there, so a missing file leaves the old generals
    // in place. Both lists are cleared together because they share their index.
    dicHero.clear();
    heroKillId.clear();
    for (const TableRow& row : file) {
        // Fills two more columns straight into the stored row; getDicFameHero does not read these.
        fill(dicHero.push_back(readGeneral(row)), row,
             {{"stealitem", &R::stealitem, kUnsigned16}, {"spid", &R::spid, kUnsigned16}});
        // Stored counting from 0, as getDicKillTxt does when it looks up killTxt: killid 1 becomes
        // 0.
        heroKillId.push_back(row.number("killid") - 1);
    }
    // Must come last, since it looks for the general among the rows just read.
    nameOwnHero(*this, dicHero);
}

void ChessData::getDicFameHero() {
    const TableFile file("json/dic_Famehero.json");
    if (!file) return;
    // Sets up the full number of rows first, so places that the file does not fill hold default
    // records instead of being absent.
    dicFamehero.assign(kFameHeroes);
    fameHeroKillId.assign(kFameHeroes);
    for (int i = 0; i < file.size(); ++i) {
        dicFamehero.set(i, readGeneral(file[i]));
        fameHeroKillId.set(i, file[i].number("killid") - 1);
    }
    nameOwnHero(*this, dicFamehero);
}

void ChessData::getDicHeroInfo() {
    using R = HeroInfo;
    load(dicHeroInfo, "json/dic_heroinfo.json",
         {{"hid", &R::hid, kMinusOne},
          {"face_id", &R::face_id, kMinusOne},
          {"nation", &R::nation},
          {"atk", &R::atk},
          {"def", &R::def},
          {"ints", &R::ints},
          {"burst", &R::burst},
          {"fortune", &R::fortune},
          {"name", &R::name, kName},
          {"info", &R::info, kParagraph},
          {"display", &R::display}});
}

void ChessData::getBustHImg() {
    using R = BustHImg;
    load(dicHImg, "json/dic_h_img.json", {{"face_id", &R::face_id}, {"x", &R::x}, {"y", &R::y}});
}

void ChessData::getDicNation() {
    using R = Nation;
    load(dicNation, "json/dic_nation.json", {{"id", &R::id}, {"nation_id", &R::nation_id}, {"img_id", &R::img_id}});
}

void ChessData::getDicGrade() {
    using R = GradeType;
    // The setting halves the three grade values below. The division is between integers and drops
    // the remainder: an up_grade of 5 becomes 2.
    const int divisor = modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1;
    load(dicGrade, "json/dic_grade.json",
         {{"sxid", &R::sxid}, {"effect", &R::effect}, {"display", &R::display, width(10)}},
         [&](R& grade, const TableRow& row) {
             grade.down_grade = static_cast<uint16_t>(row.number("down_grade") / divisor);
             grade.up_grade = static_cast<uint16_t>(row.number("up_grade") / divisor);
             grade.skip_grade = static_cast<uint16_t>(row.number("skip_grade") / divisor);
         });
}

void ChessData::getDicLevelExp() {
    const ModConst& c = *modConst;
    for (const TableRow& row : TableFile("json/dic_level_exp.json")) {
        // A row without an integer type cannot be matched to a list and is passed over; a type
        // outside LevelTable falls through the switch without effect.
        if (!row.isInteger("type")) continue;
        switch (row.number("type")) {
            // Each kind has its own highest level, which sets the length of the list, and its own
            // fallback experience.
            case kActorLevels: levelExpA = readLevelExp(row, c.MAX_ACTOR_LEVEL, c.NEW_ACTOR_UPGRADE_EXPERIENCE); break;
            case kPlainItemLevels:
                levelExpB = readLevelExp(row, c.MAX_GOOD_LEVEL, c.NEW_GENERAL_ITEM_UPGRADE_EXPERIENCE);
                break;
            case kSpecialItemLevels:
                levelExpC = readLevelExp(row, c.MAX_SPECIAL_GOOD_LEVEL, c.NEW_SPECIAL_ITEM_UPGRADE_EXPERIENCE);
                break;
        }
    }
}

void ChessData::getDicTurn() {
    for (const TableRow& row : TableFile("json/dic_turn.json")) {
        // Adds one column to generals that are already loaded. Rows whose hid, less 1, finds no
        // general are ignored, so running this before getDicHero would lose the images.
        if (ActorAttr* general = dicHero.find(row.number("hid") - 1)) readCell(row, "imgid", &general->imgid);
    }
}

void ChessData::getDicDispatchLimit() {
    using R = ActorDispatchLimit;
    load(dicDispatchLimit, "json/dic_dispatch_limit.json",
         {{"hid", &R::hid, kMinusOne},
          {"dekaron", &R::dekaron},
          {"weapon_id", &R::weapon_id},
          {"coat_id", &R::coat_id},
          {"assist_id", &R::assist_id}});
}

void ChessData::getDicKillTxt() {
    for (const TableRow& row : TableFile("json/dic_kill_txt.json")) {
        // Only entries that killTxt already has are filled; this loader creates none.
        auto* texts = killTxt.find(row.number("killid") - 1);
        if (!texts) continue;
        // The columns are named "1", "2" and so on, one higher than the index: column "1" goes to
        // text 0. The size of the entry, not the file, decides how many columns are read.
        for (size_t i = 0; i < texts->size(); ++i)
            readCell(row, std::to_string(i + 1).c_str(), &(*texts)[i], width(100));
    }
}

void ChessData::getHeroSkinInfo() {
    using R = HeroSkin;
    // readArmyAdditions runs as the row callback and handles what the column list does not cover.
    const bool loaded = load(heroSkin, "json/dic_skin.json",
                             {{"id", &R::id},
                              {"skin", &R::skin, kIdList},
                              {"good_id", &R::good_id, kMinusOne},
                              {"name", &R::name},
                              {"type", &R::type},
                              {"hp", &R::hp},
                              {"mp", &R::mp},
                              {"atk", &R::atk},
                              {"def", &R::def},
                              {"ints", &R::ints},
                              {"burst", &R::burst},
                              {"fortune", &R::fortune},
                              {"qdhp", &R::qdhp},
                              {"qdmp", &R::qdmp},
                              {"give_good", &R::give_good, kIdList},
                              {"usehero", &R::usehero, kIdList},
                              {"spid", &R::spid, kIdList}},
                             readArmyAdditions<R>);
    // The test for an empty table protects the access to row 0, since a file can load and still
    // have no rows.
    if (loaded && !heroSkin.empty()) engine::log::debug("heroSkin[0].skill_num = {}", heroSkin[0].skill.size());
}

void ChessData::getDicSpid() {
    using R = Spid;
    load(dicSpid, "json/dic_spid.json",
         {{"spid", &R::spid},
          {"spname", &R::spname},
          {"spcons", &R::spcons},
          {"cond", &R::cond},
          {"cond_eff", &R::cond_eff},
          {"seid", &R::seid, kIdList},
          {"cond_str", &R::cond_str, kIdList},
          {"info", &R::info},
          {"check_once", &R::check_once},
          {"display", &R::display, kOptional},
          {"imgid", &R::imgid}});
}

void ChessData::getDicHeroSpid() {
    using R = HeroSpid;
    load(dicHerospid, "json/dic_herospid.json",
         {{"hspid", &R::hspid}, {"hid", &R::hid, kIdList}, {"sped", &R::sped, kIdList}});
}
