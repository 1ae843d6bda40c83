/*
 * Fills the job side of ChessData from JSON: classes, jobs, their skills, job changes, and the
 * matrices that say which job uses which item or how it fares on which terrain. Plain tables go
 * through load with a list of columns, plus a callback where a cell needs parsing. The matrices
 * have a row for each job, while the terrain files have a row for each class, so setForClass
 * spreads a class's value over its jobs. That makes order matter: classes, jobs, terrains and
 * items must be loaded before the matrices that are built from them, and job changes before
 * getJobImage.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/Columns.h"

using namespace tables;

namespace {

/// Sets one column for every job of a class. Jobs outside the matrix are skipped.
void setForClass(Table<Table<uint8_t>>& matrix, const OccupationType& jobClass, int column, int value) {
    // A class owns a run of consecutive jobs, so its first job and its count describe it fully.
    // With jobid 3 and cval 3 the rows 3, 4 and 5 are set; in a matrix of five rows the loop ends
    // after row 4.
    for (int job = jobClass.jobid; job < jobClass.jobid + jobClass.cval && job < matrix.size(); ++job) {
        // The cell is one byte, so a value of 256 would be stored as 0.
        matrix.find(job)->set(column, static_cast<uint8_t>(value));
    }
}

/// The file has a row for each class, whose keys are the terrains' numbers.
void loadByTerrain(const ChessData& data, Table<Table<uint8_t>>& matrix, const char* path) {
    const TableFile file(path);
    // Leaving before the assign keeps the matrix of an earlier load when the file can't be read.
    if (!file) return;
    const int terrains = data.mapTerrain.size();
    // Every cell starts at 0, and a job that belongs to none of the classes read below keeps it.
    // The size comes from dicJob and mapTerrain as they are now, so both must be filled first.
    matrix.assign(data.dicJob.size(), std::vector<uint8_t>(terrains));
    // The last class is a spare.
    for (int jobClass = 0; jobClass < data.dicJobClass.size() - 1; ++jobClass) {
        for (int terrain = 0; terrain < terrains; ++terrain) {
            // Keys count from 1 and columns from 0: key "3" of a class's row fills column 2 for
            // all jobs of that class. Rows are matched to classes by position, so the file must
            // list them in the order of dicJobClass.
            setForClass(matrix, data.dicJobClass[jobClass], terrain,
                        file[jobClass].number(std::to_string(terrain + 1)));
        }
    }
}

// Item types count from 1, and itemTypeCount itself is still a valid type. Type 0 and anything
// above the count have no column in the job and item file.
bool hasListedType(const GoodAttr& item) {
    return item.itid >= 1 && item.itid <= modConst->itemTypeCount;
}

}  // namespace

void ChessData::getDicJobClass() {
    using R = OccupationType;
    load(dicJobClass, "json/dic_job_class.json",
         {{"cid", &R::cid, kMinusOne},
          {"cval", &R::cval},
          {"jobid", &R::jobid, kMinusOne},
          {"name", &R::name, kName},
          {"atk_music", &R::atk_music},
          {"job_wuxing", &R::job_wuxing},
          {"atk_delay", &R::atk_delay},
          {"Transfer", &R::Transfer},
          {"skill", &R::skill}},
         [](R& jobClass, const TableRow& row) {
             // Under any other style the cell isn't read and the field keeps its default.
             if (modConst->BATTLE_INFO_STYLE == 1) readCell(row, "wuqitushi", &jobClass.wuqitushi);
             // The main type goes in first, even when it is 0, so the list has at least one entry
             // and its first entry is the main type. With job_type 4 and ex_job_type "12&7" the
             // list becomes 4, 12, 7.
             jobClass.jobTypes = {static_cast<uint16_t>(row.number("job_type"))};
             for (const int type : GetSeidData(row.text("ex_job_type"))) jobClass.jobTypes.push_back(type);
         });
}

void ChessData::getDicJob() {
    using R = OccupationAttr;
    // Images are gathered in a local list, one for each row, and handed over only after a
    // successful load. Writing to dicJobExtraB directly could leave it out of step with dicJob.
    NumberList images;
    const auto readImageAndSounds = [&](R& job, const TableRow& row) {
        images.push_back(static_cast<uint16_t>(row.number("imgid")));
        // The return also skips the terrain sounds below, so EDITION_TERRAIN_SOUNDS has no effect
        // unless NEW_PLAY_SOUNDS is 1.
        if (modConst->NEW_PLAY_SOUNDS != 1) return;
        fill(job, row,
             {{"soundPre", &R::soundPre},
              {"soundAtk", &R::soundAtk},
              {"soundMov", &R::soundMov},
              {"canTerrian", &R::canTerrian}});
        if (modConst->EDITION_TERRAIN_SOUNDS == 1)
            fill(job, row, {{"soundAtkTer", &R::soundAtkTer}, {"soundPreTer", &R::soundPreTer}});
    };
    const bool loaded = load(dicJob, "json/dic_job.json",
                             {{"jobid", &R::jobid, kMinusOne},
                              {"level", &R::level},
                              {"spe", &R::spe},
                              {"atk", &R::atk},
                              {"def", &R::def},
                              {"ints", &R::ints},
                              {"burst", &R::burst},
                              {"fortune", &R::fortune},
                              {"hp_up", &R::hp_up},
                              {"mp_up", &R::mp_up},
                              {"atkid", &R::atkid, kMinusOne},
                              {"shiye", &R::shiye, kMinusOne},
                              {"move", &R::move},
                              {"music", &R::music},
                              {"name", &R::name, kName},
                              {"info", &R::info, kParagraph},
                              {"seid", &R::seid, kUnsigned16},
                              {"spid", &R::spid, kUnsigned16},
                              {"changejob_imgid", &R::changejob_imgid}},
                             readImageAndSounds);
    if (loaded) dicJobExtraB = images;
}

void ChessData::getDicJobPk() {
    using R = JobPK;
    load(dicJobPk, "json/dic_job_pk.json", {{"cid", &R::cid}, {"cidpk", &R::cidpk}, {"hart", &R::hart}});
}

void ChessData::getDicJobSkill() {
    using R = JobSkill;
    // Maps a job to its skills and each skill to a level, keyed by the stored job id.
    KeyedTable<std::map<int, int>> levelsByJob;
    const auto readLevels = [&](R& job, const TableRow& row) {
        const NumberList levels = getjson_stringeffect(row.text("lv_up"));
        // The two lists are paired by position, and the shorter one ends the pairing, so a skill
        // without a level gets no entry.
        for (int i = 0; i < std::min(job.skid.size(), levels.size()); ++i) {
            // Skill numbers count from 1 here, 0 marks an unused place, and the key is one lower,
            // as in dicSkill. For skills 5, 0, 9 with levels 1, 3, 10 the job gets 4 at level 1
            // and 8 at level 10.
            if (job.skid[i] >= 1) levelsByJob[job.jobid][job.skid[i] - 1] = levels[i];
        }
    };
    if (load(dicJobSkill, "json/dic_jobSkill.json", {{"jobid", &R::jobid, kMinusOne}, {"skid", &R::skid, kIdList}},
             readLevels))
        jobSkillMap = levelsByJob;
}

// Only ever sets cells to 1, so the caller must have cleared the item's column first, or jobs that
// the list leaves out would keep an older permission.
void ChessData::allowListedClasses(const GoodAttr& item) {
    for (const int jobClass : item.cid) {
        if (jobClass == GoodAttr::kEveryJob) {
            for (Table<uint8_t>& usable : jobCanUseGood) usable.set(item.good_id, 1);
        } else {
            // The list counts classes from 1 and the table from 0, so class 4 is dicJobClass[3].
            setForClass(jobCanUseGood, dicJobClass[jobClass - 1], item.good_id, 1);
        }
    }
}

void ChessData::getDicJobItem() {
    const TableFile file("json/dic_jobItem.json");
    if (!file) return;
    // Works on jobCanUseGood at its present size: a job without a row there gets no permission at
    // all. An item without a listed type is passed over, and its column stays as it was.
    for (const GoodAttr& item : dicItem) {
        if (!hasListedType(item)) continue;
        // An item's own list of classes then overrules what its type allows.
        const bool ownList = modConst->EQUIPMENT_AI != 0 && item.cid[0] != 0;
        // The item's type is the key within each job's row: an item of type 3 takes the value
        // under "3".
        const std::string type = std::to_string(item.itid);
        for (int job = 0; job < jobCanUseGood.size(); ++job) {
            jobCanUseGood.find(job)->set(item.good_id, ownList ? 0 : static_cast<uint8_t>(file[job].number(type)));
        }
        // Has to follow the loop above, which has just set the item's whole column to 0.
        if (ownList) allowListedClasses(item);
    }
}

void ChessData::getDicJobTerrain() {
    loadByTerrain(*this, dicJobTerrain, "json/dic_jobTerrain.json");
}

void ChessData::getDicJobWalk() {
    loadByTerrain(*this, dicJobWalk, "json/dic_jobWalk.json");
}

void ChessData::getJobChangeData() {
    using R = JobChange;
    load(dicJobchange, "json/dic_jobchange.json",
         {{"changeid", &R::changeid, kMinusOne},
          {"jobid", &R::jobid, kMinusOne},
          {"name", &R::name, kName},
          {"frontid", &R::frontid, kIdList},
          {"level", &R::level},
          {"grade", &R::grade},
          {"atk", &R::atk},
          {"def", &R::def},
          {"ints", &R::ints},
          {"burst", &R::burst},
          {"fortune", &R::fortune},
          {"good_id", &R::good_id, kMinusOne},
          {"consume", &R::consume},
          {"info", &R::info, width(10004)}});
}

void ChessData::getJobImage() {
    using R = JobImage;
    // The number of keys to read depends on the job changes loaded so far, up to kSlots. If
    // dicJobchange is still empty, each general ends up without images.
    const int changes = std::min(dicJobchange.size(), R::kSlots);
    load(dicJobimgid, "json/dic_jobimgid.json", {{"hid", &R::hid, kMinusOne}}, [&](R& general, const TableRow& row) {
        // Keys count from 1 but the lists are appended, so the images for key "1" are at
        // images[0]. An empty cell still adds its empty list, which keeps the later ones in place.
        for (int change = 1; change <= changes; ++change)
            general.images.push_back(GetSeidData(row.text(std::to_string(change))));
    });
}
