/*
 * Turns a JSON array of generals into records, each with its own list of missions, and finds a
 * general by name or by `hid`. Loading runs from the outside in: the list's loader calls the
 * general's parser for each element, which calls the mission's parser for each entry.
 */
#include "data/tables/TrainingMission.h"

#include "data/tables/Columns.h"
#include "platform/engine/system/Log.h"

using namespace tables;

TrainingMission::MissionType TrainingMission::MissionType::parseJsonValue(const Json::Value& value) {
    using R = MissionType;
    R mission;
    // Set before `fill`, since the struct starts this at 0 and the column for it is optional.
    mission.count = 1;
    fill(mission, TableRow(value),
         {{"type", &R::type},
          {"award", &R::award},
          {"display", &R::display},
          {"power", &R::power},
          {"info", &R::info},
          {"mission_id", &R::mission_id},
          {"count", &R::count, kOptional},
          {"value", &R::value, kUnsigned16}});
    return mission;
}

TrainingMission::MissionHero TrainingMission::MissionHero::parseJsonValue(const Json::Value& value) {
    using R = MissionHero;
    const TableRow row(value);
    R hero = makeRecord<R>(row, {{"name", &R::name}, {"hid", &R::hid}});
    // A general without a mission array is still kept, with an empty list.
    if (!row["mission"].isArray()) return hero;
    for (const Json::Value& mission : row["mission"]) hero.missions.push_back(MissionType::parseJsonValue(mission));
    return hero;
}

bool TrainingMission::loadJsonValue(const Json::Value& value) {
    if (!value.isArray()) return false;
    heroes.clear();
    for (const Json::Value& hero : value) heroes.push_back(MissionHero::parseJsonValue(hero));
    return true;
}

const TrainingMission::MissionHero* TrainingMission::findHeroItem(const char* name) const {
    engine::log::debug("findHeroItem");
    // A null name has to be caught here, as comparing a std::string with a null pointer is
    // undefined.
    return name ? heroes.findIf([&](const MissionHero& hero) { return hero.name == name; }) : nullptr;
}

const TrainingMission::MissionHero* TrainingMission::findHeroItem(int hid) const {
    return heroes.findIf([&](const MissionHero& hero) { return hero.hid == hid; });
}
