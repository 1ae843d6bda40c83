/*
 * Fills the training tables of `ChessData` from JSON files. The missions by hero are copies of
 * rows of `newMission`, so that table has to be loaded before them.
 */
#include "data/ChessData.h"
#include "data/tables/Columns.h"
#include "data/tables/TrainingMission.h"

using namespace tables;

void ChessData::getTrainingMission() {
    // A new object takes the old one's place before the read, so a file that holds no array leaves
    // an empty table, not a null pointer.
    dicMission = std::make_shared<TrainingMission>();
    dicMission->loadJsonValue(loadFileJsonValue("json/dic_mission.json"));
}

void ChessData::getNewTrainingMission() {
    using R = NewMissionData;
    load(newMission, &R::mission_id, "json/new_mission.json",
         {{"mission_id", &R::mission_id},
          {"type", &R::type},
          {"value", &R::value},
          {"award", &R::award},
          {"power", &R::power},
          {"count", &R::count},
          {"info", &R::info},
          {"Display", &R::Display}});
}

void ChessData::getNewHeroTrainingMission() {
    const TableFile file("json/hero_mission.json");
    if (!file) return;
    heroMission.clear();
    for (const TableRow& row : file) {
        for (const int id : getMapData2(row.text("mission_id"))) {
            // An id that `newMission` lacks is skipped, and one repeated for the same hero
            // overwrites its entry.
            if (const NewMissionData* mission = newMission.row(id)) heroMission[row.number("Hid")][id] = *mission;
        }
    }
}

void ChessData::getTrainingSort() {
    enum Category { kClasses = 1, kSkins = 2 };
    using R = TrainSort;
    load(dicPeiyangclass, "json/dic_peiyangclass.json",
         {{"id", &R::id}, {"type", &R::type}, {"name", &R::name, kLongName}, {"display", &R::display}},
         [](R& tab, const TableRow& row) {
             if (tab.type != kClasses && tab.type != kSkins) return;
             // The row's type chooses the list, not the key's name.
             NumberList* list = tab.type == kClasses ? &tab.classIds : &tab.skinIds;
             // A row of type 1 that has a `sid` thus fills `classIds`; `cid` is read only where
             // `sid` is absent or empty.
             readCell(row, row.has("sid") ? "sid" : "cid", list, kUnsigned16 | kMinusOne);
         });
}
