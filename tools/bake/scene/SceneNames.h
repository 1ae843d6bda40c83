#pragma once

#include <map>
#include <optional>
#include <set>

#include "../ContentRanges.h"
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
    /// Throws BakeError when the battle map of that number is known and the cell lies outside it. A warning when it
    /// is a terrain that no class may enter: a unit may be meant to stand out of reach, as an archer on a wall.
    std::optional<std::string> checkCell(int map, int x, int y, const std::string& place) const;
    /// Throws BakeError when the rectangle from x1 y1 to x2 y2 is written backwards, or lies wholly outside the
    /// battle map of that number, when it is known: a test of it would never pass.
    void checkRectangle(int map, int x1, int y1, int x2, int y2, const std::string& place) const;
    /// Whether a unit that starts on one of `starts` may walk to the cell x y or beside it on the battle map of that
    /// number, over terrain that some class may enter; none when the map is not known.
    std::optional<bool> reaches(int map, const std::vector<std::pair<int, int>>& starts, int x, int y) const;
    /// Whether dic_gk.json has the row that heads the battle of that scene; true without the table.
    bool hasStage(int scene) const { return stages_.empty() || stages_.contains(scene + 1); }
    /// The ranges of the levels, abilities and prices that the tables hold, which a command's numbers keep to as well.
    const ContentRanges& ranges() const { return ranges_; }

private:
    struct Table {
        std::string column;
        std::map<std::string, int> ids{};
    };

    std::set<std::string> load(const fs::path& tables, Table& table);
    void loadMaps(const fs::path& folder, const fs::path& tables);

    Table generals_{"dic_hero.hid"}, items_{"dic_item.good_id"}, jobs_{"dic_job.jobid"};
    std::set<std::string> speakers_;
    /// The rows of the battle maps in maps/ beside the tables, by number: one letter of the legend a cell.
    std::map<int, std::vector<std::string>> maps_;
    /// The letters of the legend whose terrain no class of dic_jobWalk may enter, with the terrain's name.
    std::map<char, std::string> impassable_;
    std::set<int> stages_;
    int weaponCount_ = 0, coatCount_ = 0;
    ContentRanges ranges_;
};

/// How scenes name a row of the generals or the items: "Warden's Plate" is wardens-plate.
std::string nameInScenes(const std::string& name);

/// What a word of the vocabulary of that meaning stands for, such as "leave" of an army's mode; nothing for another.
std::optional<int> namedValue(const std::string& word, params::As meaning);

/// Throws BakeError unless the whole word is a whole number.
int sceneNumber(const std::string& word, const std::string& place);

}  // namespace bake
