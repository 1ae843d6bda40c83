/*
 * Turns the words of scene text into integers, and checks the cells, rectangles and speakers that
 * scenes name. The constructor reads tables, maps, legend and walking costs into lookup members,
 * and the const methods then only read them. valueOf tries a raw "@" number, then the fixed
 * vocabulary, then the rule of the meaning, and appends the rows and files it meets to the
 * caller's list. Mistakes throw BakeError with the caller's place. Absent data files do not stop
 * the loading: a map that was not loaded has no bounds to check, and without generals' names no
 * speaker is refused.
 */
#include "SceneNames.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "../Variant.h"
#include "script/format/BattleParams.h"

namespace bake {
namespace {

using params::As;

/// Each word stands for one more than the word before it, from 0, unless it says "=n".
const std::map<As, std::string_view> kVocabulary = {
    {As::Switch, "no yes"},
    {As::General, "none=-1"},
    {As::Anyone, "none=-1 any=1024 ours enemy selected"},
    {As::GeneralNumber, "none"},
    {As::Item, "none=-1"},
    {As::Weapon, "default none"},
    {As::Coat, "default none"},
    {As::Assist, "default none"},
    {As::BackgroundMode, "picture chart floor"},
    {As::Facing, "keep=-1 up right down left"},
    {As::Side, "own friend enemy"},
    {As::SideGroup, "none=-1 own friend enemy assist ours foes all"},
    {As::Selection, "general place area"},
    {As::AiMode, "wait attack hold hunt advance follow flee brawl"},
    {As::AbilityStep, "none=-2 power=0 defence intelligence burst fortune movement hp"},
    {As::StepChange, "lower set raise"},
    {As::StateBits,
     "paralysis=2 seal=4 confusion=8 poison=16 blindness=64 cure=128 coma=256 reversal=1024 no-healing=4096"},
    {As::Goal, "yes no"},
    {As::Fighter, "enemy own"},
    {As::FallenFighter, "own enemy"},
    {As::Comparison, "at-least below equal at-most above"},
    {As::Relation, "equal at-least at-most above below"},
    {As::Change, "set add subtract"},
    {As::Arithmetic, "add subtract set multiply divide remainder"},
    {As::OperandKind, "number pointer reference var=4"},
    {As::TargetKind, "through-pointer pointer var"},
    {As::Transfer, "read write"},
    {As::Property,
     "story-image face power defence intelligence burst fortune max-hp max-mp base-power base-defence "
     "base-intelligence base-burst base-fortune battles falls side job level exp weapon weapon-level weapon-exp coat "
     "coat-level coat-exp assist battle-image place y x acted facing hp mp power-step defence-step "
     "intelligence-step burst-step fortune-step movement-step"},
    {As::Ability,
     "power defence intelligence burst fortune max-hp max-mp hp mp level base-power base-defence base-intelligence "
     "base-burst base-fortune face"},
    {As::CopyCode,
     "power=17 defence=19 intelligence=21 burst=23 fortune=25 base-power=33 base-defence base-intelligence "
     "base-burst base-fortune weapon=46 weapon-level weapon-exp coat coat-level coat-exp assist"},
    {As::Purse, "money scene gauge"},
    {As::ArmyMode, "join ally leave=255"},
    {As::CountKind, "gear consumable goods"},
    {As::Possession, "skill effect effect-type"},
};

// Walk scenes count from this picture: a scene that says 43 refers to img/Mmap/43.jpg and gets the
// value 2.
constexpr int kFirstFloorPicture = 41;
// The music file numbered 2 has the value 0.
constexpr int kFirstTune = 2;
// Worn things take 0 for "default" and 1 for "none" in the vocabulary, so the first real row of
// each kind is 2.
constexpr int kFirstGear = 2;
constexpr int kLastJobForm = 400;
/// A walking cost that bars the terrain.
constexpr int kBarredCost = 255;
/// Level offsets above this count downwards.
constexpr int kLargestLevelOffset = 50;

// Reads a whole word as a decimal integer. An empty word, a leading "+", trailing characters as in
// "12a", or a number too large for int all give nullopt; a leading "-" is accepted.
std::optional<int> toInt(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Interleaves the two kinds of scene in one numbering: battles take the even codes and stories the
// odd ones. So battle:0 is 0, story:1 is 1, battle:3 is 6 and story:3 is 5. Stories start at 1
// because story:0 would come out as -1.
int sceneCode(const std::string& word, const std::string& place) {
    const auto parts = split(word, ':');
    if (parts.size() == 2 && parts[0] == "battle") return 2 * sceneNumber(parts[1], place);
    if (parts.size() == 2 && parts[0] == "story" && sceneNumber(parts[1], place) > 0)
        return 2 * sceneNumber(parts[1], place) - 1;
    throw BakeError(place, "expected battle:N, or story:N from 1");
}

}  // namespace

// Looks a word up in the vocabulary of its meaning, counting through the entries as it goes. An
// unknown word and a meaning without a vocabulary both give nullopt, so the caller can go on to
// other readings.
std::optional<int> namedValue(const std::string& word, As meaning) {
    if (!kVocabulary.contains(meaning)) return std::nullopt;
    // Starts one below zero so that the first entry without "=n" becomes 0.
    int value = -1;
    for (const std::string& entry : words(kVocabulary.at(meaning))) {
        const auto parts = split(entry, '=');
        // An explicit number also restarts the count: in Anyone, any=1024 makes "ours" 1025 and
        // "enemy" 1026. The result of toInt is dereferenced unchecked, so whatever follows "=" in
        // the vocabulary must be an integer.
        value = parts.size() > 1 ? *toInt(parts[1]) : value + 1;
        if (parts[0] == word) return value;
    }
    return std::nullopt;
}

// Folds a table's name into the single word that scenes write: "Dragon's Fang" becomes
// "dragons-fang". Only the table side is folded here; valueOf looks up the scene's word as it
// stands, so a capital letter in it will not match.
std::string nameInScenes(const std::string& name) {
    std::string result;
    // The character is unsigned because std::tolower is undefined for negative values, which bytes
    // beyond ASCII would be where char is signed.
    for (const unsigned char c : name)
        if (c != '\'') result += c == ' ' ? '-' : static_cast<char>(std::tolower(c));
    return result;
}

// Accepts any integer, negative ones too; ranges are left to the callers.
int sceneNumber(const std::string& word, const std::string& place) {
    if (const auto value = toInt(word)) return *value;
    throw BakeError(place, fmt::format("\"{}\" is not a number", word));
}

// Only the generals' names are kept in their original spelling, since talks name speakers that
// way; for items and jobs the ids are enough.
SceneNames::SceneNames(const fs::path& tables) : ranges_(tables) {
    speakers_ = load(tables, generals_);
    load(tables, items_);
    load(tables, jobs_);
    loadMaps(tables.parent_path() / "maps", tables);
    if (fs::exists(tables / "dic_gk.json"))
        for (const auto& row : parseJson(tables / "dic_gk.json")) stages_.insert(row.value("gkid", 0));
    // The counts come last because this return ends the constructor. They mark where coats and
    // assists begin among the item rows, which valueOf needs for worn gear.
    if (!fs::exists(tables / "const.json")) return;
    const nlohmann::json constants = parseJson(tables / "const.json").at(0);
    weaponCount_ = constants.value("WEAPON_NUM", 0);
    coatCount_ = constants.value("COAT_NUM", 0);
}

// Fills the table's ids by folded name and returns the unfolded names. The column reads
// "file.field": the part before the dot picks the JSON file, the part after it the field that
// holds the id. If the file is absent, both results stay empty.
std::set<std::string> SceneNames::load(const fs::path& tables, Table& table) {
    const auto column = split(table.column, '.');
    const fs::path file = tables / (column[0] + ".json");
    std::set<std::string> names;
    if (!fs::exists(file)) return names;
    for (const auto& row : parseJson(file)) {
        const std::string name = row.value("name", "");
        // When two names fold to the same word, the first row keeps it. A row without an id is
        // stored as 0, which valueOf refuses, and a row without a name goes under the empty key,
        // which valueOf uses for its hint.
        table.ids.try_emplace(nameInScenes(name), row.value(column[1], 0));
        names.insert(name);
    }
    return names;
}

void SceneNames::loadMaps(const fs::path& folder, const fs::path& tables) {
    for (const fs::path& file : filesUnder(folder, ".map")) {
        // "2-greywood.map" is map 2; its rows are its lines.
        const auto number = toInt(split(file.stem().string(), '-').front());
        std::vector<std::string> rows;
        for (const SourceLine& line : readLines(file)) rows.push_back(line.text);
        // Empty maps are left out, so the checks below can take the first row of a stored map
        // without testing for it. A file whose name does not begin with a number is passed over.
        if (number && !rows.empty()) maps_[*number] = std::move(rows);
    }
    // Each row of the walking costs is a class; a terrain's cost is under its id + 1, and 255 bars it.
    const fs::path costs = tables / "dic_jobWalk.json";
    // Without both files no terrain counts as impassable, and only the bounds of maps matter.
    if (!fs::exists(folder / "legend.txt") || !fs::exists(costs)) return;
    const nlohmann::json classes = parseJson(costs);
    for (const SourceLine& line : readLines(folder / "legend.txt")) {
        const auto parts = words(line.text);
        // A legend line counts only if it has three words: a single map character, the terrain's
        // id and its name. Other lines are skipped.
        const auto id = parts.size() == 3 && parts[0].size() == 1 ? toInt(parts[1]) : std::nullopt;
        // The test for an empty list matters: all_of is true of no rows at all, which would bar
        // every terrain.
        if (!id || !classes.is_array() || classes.empty()) continue;
        const std::string key = std::to_string(*id + 1);
        // One class that can walk the terrain is enough to leave it open. A row that lacks the key
        // counts as cost 0, and so as open.
        const bool barred = std::ranges::all_of(
            classes, [&](const nlohmann::json& row) { return row.is_object() && row.value(key, 0) >= kBarredCost; });
        if (barred) impassable_[parts[0][0]] = parts[2];
    }
}

// Distinguishes three outcomes: a cell outside the map throws, a cell on barred terrain returns
// the text of a warning, and anything else returns nullopt, as does a map that was not loaded.
std::optional<std::string> SceneNames::checkCell(int map, int x, int y, const std::string& place) const {
    const auto found = maps_.find(map);
    if (found == maps_.end()) return std::nullopt;
    const std::vector<std::string>& rows = found->second;
    // The width is that of the first row, though later rows may be shorter.
    const int columns = static_cast<int>(rows.front().size()), height = static_cast<int>(rows.size());
    if (x < 0 || y < 0 || x >= columns || y >= height)
        throw BakeError(
            place, fmt::format("the cell {} {} lies outside map {}, which has columns 0 to {} and rows 0 to {}", x, y,
                               map, columns - 1, height - 1));
    // A cell inside the map's width but past the end of a shorter row has no known terrain;
    // stopping here keeps the lookup below within the row.
    if (x >= static_cast<int>(rows[y].size())) return std::nullopt;
    const auto terrain = impassable_.find(rows[y][x]);
    if (terrain == impassable_.end()) return std::nullopt;
    return fmt::format(
        "{}: the cell {} {} of map {} is {}, which dic_jobWalk bars to every class: the unit stands "
        "there and cannot move, unless it is meant to, so choose a cell beside it",
        place, x, y, map, terrain->second);
}

// Searches outwards from the starts over open terrain, in steps of one cell up, down, left or
// right. It gives nullopt for a map that was not loaded, and false if no start is open. Only
// terrain is considered, not units.
std::optional<bool> SceneNames::reaches(int map, const std::vector<std::pair<int, int>>& starts, int x, int y) const {
    const auto found = maps_.find(map);
    if (found == maps_.end()) return std::nullopt;
    const std::vector<std::string>& rows = found->second;
    // Bounds are tested before the character is read, and against the length of that very row, so
    // uneven rows are handled.
    const auto open = [&](int column, int row) {
        return row >= 0 && row < std::ssize(rows) && column >= 0 && column < std::ssize(rows[row]) &&
               !impassable_.contains(rows[row][column]);
    };
    std::set<std::pair<int, int>> reached;
    std::vector<std::pair<int, int>> next;
    // A cell goes on the stack only when it is first inserted into the set, here and in the loop
    // below, so none is visited twice and the search ends.
    for (const auto& start : starts)
        if (open(start.first, start.second) && reached.insert(start).second) next.push_back(start);
    while (!next.empty()) {
        const auto [column, row] = next.back();
        next.pop_back();
        // Standing beside the target is enough, so the target itself may be barred. For target 5
        // 5, the cell 4 5 is at distance 1 and counts, while the diagonal 4 4 is at distance 2 and
        // does not.
        if (std::abs(column - x) + std::abs(row - y) <= 1) return true;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (open(column + dx, row + dy) && reached.insert({column + dx, row + dy}).second)
                next.emplace_back(column + dx, row + dy);
    }
    return false;
}

// The order of the corners is checked even for a map that was not loaded, as it needs no map.
void SceneNames::checkRectangle(int map, int x1, int y1, int x2, int y2, const std::string& place) const {
    if (x1 > x2 || y1 > y2)
        throw BakeError(
            place, fmt::format("the rectangle from {} {} to {} {} is written backwards, and holds no cell: "
                               "write its top-left corner first, {} {} {} {}",
                               x1, y1, x2, y2, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
    const auto found = maps_.find(map);
    if (found == maps_.end()) return;
    const int columns = static_cast<int>(found->second.front().size()), rows = static_cast<int>(found->second.size());
    // Only a rectangle wholly outside is refused; one that overlaps an edge still holds cells.
    // Testing one corner for each side suffices because the corners are known to be in order by
    // now.
    if (x2 < 0 || y2 < 0 || x1 >= columns || y1 >= rows)
        throw BakeError(place, fmt::format("the rectangle from {} {} to {} {} lies outside map {}, which has columns 0 "
                                           "to {} and rows 0 to {}, and holds no cell that a unit could reach",
                                           x1, y1, x2, y2, map, columns - 1, rows - 1));
}

void SceneNames::checkSpeakers(const std::string& talk, const std::string& place) const {
    for (const std::string& line : split(talk, '\n')) {
        // Only lines that begin with "&" name a speaker, and those with "&*" are exempt.
        if (speakers_.empty() || !line.starts_with('&') || line.starts_with("&*")) continue;
        // The name runs from after "&" to before "|". In "&Aren Holt|" the bar is at 10, so 9
        // characters are taken. Without a bar the count is huge, and substr stops at the end of
        // the line.
        const std::string name = line.substr(1, line.find('|') - 1);
        if (speakers_.contains(name)) continue;
        const std::vector<std::string_view> names(speakers_.begin(), speakers_.end());
        std::string hint = didYouMean(name, names);
        // A talk names a general in full: "Aren" alone is "Aren Holt".
        const auto whole = std::ranges::find_if(names, [&](std::string_view each) {
            // The length test guards the index after it. The space makes sure that whole words
            // match: "Aren" finds "Aren Holt", but "Ar" does not.
            return each.size() > name.size() && each.starts_with(name) && each[name.size()] == ' ';
        });
        if (hint.empty() && whole != names.end()) hint = fmt::format("; did you mean \"{}\"?", *whole);
        throw BakeError(place, fmt::format("no general is called \"{}\"{}", name, hint));
    }
}

// Gives the integer for one word of a scene, and records the rows and files that it refers to.
// Names and numbers as people write them count mostly from 1, and many results are shifted to
// count from 0.
int SceneNames::valueOf(const std::string& word, As meaning, const std::string& place,
                        std::vector<Reference>& references) const {
    // "@" passes a number through with no shift, range check or reference: for a general, "@7" is
    // 7 while a plain "7" is 6.
    if (word.starts_with('@')) return sceneNumber(word.substr(1), place);
    // The vocabulary comes before the tables, so a row named "none" could not be reached by name
    // where "none" is a word.
    if (const auto value = namedValue(word, meaning)) return *value;

    const auto idIn = [&](const Table& table) {
        // A name wins over a number. A number is not looked up in the table, only required to be
        // at least 1, and is then recorded as a reference.
        const auto id = table.ids.contains(word) ? table.ids.at(word) : toInt(word);
        if (!id || *id < 1) {
            std::vector<std::string_view> names;
            for (const auto& name : table.ids) names.push_back(name.first);
            std::string hint = didYouMean(word, names);
            // A row whose name is empty is one that no scene can name, and likely the one meant.
            if (const auto nameless = table.ids.find(""); nameless != table.ids.end()) {
                const auto column = split(table.column, '.');
                hint += fmt::format("; the row of {} {} in {} has an empty \"name\", and no scene can name it",
                                    column[1], nameless->second, column[0]);
            }
            throw BakeError(place, fmt::format("{} has no \"{}\"{}", table.column, word, hint));
        }
        references.push_back({Reference::Kind::Id, table.column, std::to_string(*id), place});
        return *id;
    };
    // Records the file under the number as written; callers subtract their offset afterwards.
    const auto numberOfFile = [&](const char* pattern) {
        const int number = sceneNumber(word, place);
        references.push_back({Reference::Kind::File, fmt::format(fmt::runtime(pattern), number), "", place});
        return number;
    };
    const auto numberBelow = [&](int end, const char* what) {
        const int number = sceneNumber(word, place);
        if (number < 0 || number >= end)
            throw BakeError(place, fmt::format("there is no {} {}: the game knows 0 to {}", what, number, end - 1));
        return number;
    };
    // Item rows hold weapons, then coats, then assists, and each kind is numbered from its own
    // first row. With 60 weapons, item 61 as a coat is 61 - 1 - 60 = 0, plus 2 gives 2; item 60
    // gives -1 and is refused.
    const auto gear = [&](int itemsBefore) {
        const int row = idIn(items_) - 1 - itemsBefore;
        if (row < 0) throw BakeError(place, fmt::format("\"{}\" is not worn there", word));
        return row + kFirstGear;
    };

    switch (meaning) {
        case As::General:
        // "$n" maps below -1, which "none" already takes: "$0" is -2 and "$3" is -5.
        case As::Anyone: return word.starts_with('$') ? -2 - sceneNumber(word.substr(1), place) : idIn(generals_) - 1;
        // This meaning keeps the id unshifted, because its "none" is 0.
        case As::GeneralNumber: return idIn(generals_);
        case As::Item: return idIn(items_) - 1;
        case As::Weapon: return gear(0);
        case As::Coat: return gear(weaponCount_);
        case As::Assist: return gear(weaponCount_ + coatCount_);
        case As::Job: return idIn(jobs_) - 1;
        case As::StoryPicture: return numberOfFile("img/Mmap/{}.jpg") - 1;
        case As::WalkScene: return numberOfFile("img/Mmap/{}.jpg") - kFirstFloorPicture;
        case As::BattleMap: return numberOfFile("img/HM/{}.jpg") - 1;
        case As::Music: return numberOfFile("Musics/{0:02}-AudioTrack {0:02}.mp3") - kFirstTune;
        case As::Sound:
            references.push_back({Reference::Kind::Id, "dic_sounds.id", word, place});
            return sceneNumber(word, place);
        case As::Scene: return sceneCode(word, place);
        case As::Climate: return numberBelow(params::kClimates, "climate");
        case As::WeatherStep: return numberBelow(params::kWeatherSteps, "weather step");
        case As::BattleImage: {
            // Up to 400 a form of the job's own picture; above, a picture of the general's own in every form.
            const int image = sceneNumber(word, place);
            // Its walking, attacking and special sheets, without which it would be drawn as another troop.
            if (image > kLastJobForm)
                for (const char* sheet : {"mov", "atk", "spc"})
                    references.push_back(
                        {Reference::Kind::File, fmt::format("img/UnitS/{}_1_{}.bmp", image, sheet), "", place});
            return image;
        }
        case As::LevelOffset: {
            // The game reads an offset above the largest as one below the battle's level, so level=200 would be
            // 150 levels below it.
            const int offset = sceneNumber(word, place);
            if (offset > kLargestLevelOffset)
                throw BakeError(
                    place, fmt::format("a unit's level is levels above the battle's level (below it when "
                                       "negative), at most {}, and the game would read {} as {}: write "
                                       "at most level={}",
                                       kLargestLevelOffset, offset, kLargestLevelOffset - offset, kLargestLevelOffset));
            // Offsets below the battle's level are stored above 50: -3 becomes 53, while 3 stays
            // 3.
            return offset < 0 ? kLargestLevelOffset - offset : offset;
        }
        default: break;
    }

    // Joins states by recursion on both sides of the first "+": "poison+coma" is 16 | 256 = 272.
    // More states are split off in turn, and each part may also be a number.
    if (const auto plus = word.find('+'); meaning == As::StateBits && plus != std::string::npos)
        return valueOf(word.substr(0, plus), meaning, place, references) |
               valueOf(word.substr(plus + 1), meaning, place, references);
    // A plain number is accepted even where a vocabulary exists, and is not checked against its
    // values. A meaning without a vocabulary must be a number, so sceneNumber reports any other
    // word.
    if (toInt(word) || !kVocabulary.contains(meaning)) return sceneNumber(word, place);
    std::vector<std::string> choices;
    for (const std::string& entry : words(kVocabulary.at(meaning))) choices.push_back(split(entry, '=')[0]);
    throw BakeError(place, fmt::format("\"{}\" is none of {}", word, fmt::join(choices, ", ")));
}

}  // namespace bake
