#pragma once

#include <map>
#include <set>

#include "../Plan.h"
#include "script/format/Fields.h"

namespace bake {

/// Turns the values of scene text into the numbers that a scene file holds.
class SceneNames {
public:
    /// `tables` is the folder of the game's JSON tables. Without them, rows can only be given by id.
    explicit SceneNames(const fs::path& tables);

    /// Adds what has to exist to `references`. Throws BakeError for a value that means nothing.
    int valueOf(const std::string& word, params::As meaning, const std::string& place,
                std::vector<Reference>& references) const;
    /// Throws BakeError when a line "&Name" of a talk names no general.
    void checkSpeakers(const std::string& talk, const std::string& place) const;

private:
    struct Table {
        std::string column;
        std::map<std::string, int> ids{};
    };

    std::set<std::string> load(const fs::path& tables, Table& table);

    Table generals_{"dic_hero.hid"}, items_{"dic_item.good_id"}, jobs_{"dic_job.jobid"};
    std::set<std::string> speakers_;
    int weaponCount_ = 0, coatCount_ = 0;
};

/// Throws BakeError unless the whole word is a whole number.
int sceneNumber(const std::string& word, const std::string& place);

}  // namespace bake
