#pragma once

#include <string>

#include "data/Table.h"

namespace Json {
class Value;
}

/// The training missions of the older training screen, by general.
class TrainingMission {
public:
    struct MissionType {
        int type = 0;
        NumberList value;  ///< Its parameters.
        int award = 0, display = 1, power = 0;
        std::string info;
        int mission_id = 0;
        int count = 0;

        static MissionType parseJsonValue(const Json::Value& value);
    };

    struct MissionHero {
        std::string name;
        int hid = 0;  ///< As written.
        Table<MissionType> missions;

        static MissionHero parseJsonValue(const Json::Value& value);

        int getMissonSize() const { return missions.size(); }
        /// Null outside the list.
        const MissionType* getMissionItem(int index) const { return missions.find(index); }
    };

    /// False, and no change, unless the value is an array.
    bool loadJsonValue(const Json::Value& value);

    /// The first that matches, or null.
    const MissionHero* findHeroItem(const char* name) const;
    const MissionHero* findHeroItem(int hid) const;
    int getHeroSize() const { return heroes.size(); }

    Table<MissionHero> heroes;
};
