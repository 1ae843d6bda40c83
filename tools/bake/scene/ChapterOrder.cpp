// The chapters of the main line, in the order that the player meets them. The caption of a story's `chapter` command
// shows "Chapter index + 1", so the indexes count the chapters of that road from 0; a chapter put between two others
// moves those after it on by one.
#include "ChapterOrder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include <map>
#include <optional>
#include <set>

#include "../Source.h"
#include "SceneNames.h"

namespace bake {
namespace {

constexpr int kFirstStory = 0;
/// The "type" of a stage row that is a chapter of the story, not a challenge.
constexpr int kStoryStage = 1;

struct Chapter {
    std::string place;
    int index = 0;
    std::string name;
};

/// A `scene story:N` or `scene battle:N`.
struct Road {
    std::string place;
    bool toStory = false;
    int scene = 0;
};

/// What a file of a scene says of where the game goes after it.
struct Ways {
    bool ends = false;          ///< it has `ending`
    bool offersMenu = false;    ///< it has `menu`
    std::string sortie;         ///< the place of its `battle-chosen`
    std::string last;           ///< the place of its last line
    std::vector<Road> roads{};  ///< its `scene` lines
};

/// The scenes of one number: its story's chapter captions, and the story that its battle's victory goes on to.
struct SceneFiles {
    std::vector<Chapter> chapters;
    bool hasStory = false, hasBattle = false;
    std::optional<int> storyAfterVictory;
    Ways story{}, battle{};
};

std::string storyFile(int scene) {
    return fmt::format("scenes/R_{:02}.scene", scene);
}
std::string battleFile(int scene) {
    return fmt::format("scenes/S_{:02}.scene", scene);
}

/// The command of a line, after an `if`.
std::string commandOf(const std::vector<std::string>& parts) {
    if (parts.empty()) return "";
    return parts[0] == "if" && parts.size() > 1 ? parts[1] : parts[0];
}

void readWays(const SourceLine& line, Ways& ways) {
    const std::vector<std::string> parts = words(line.text);
    const std::string command = commandOf(parts);
    ways.last = line.place;
    ways.ends = ways.ends || command == "ending";
    ways.offersMenu = ways.offersMenu || command == "menu";
    if (command == "battle-chosen" && ways.sortie.empty()) ways.sortie = line.place;
    if (command != "scene" || parts.size() < 2 || parts[0] != "scene") return;
    const auto target = split(parts[1], ':');
    if (target.size() == 2 && (target[0] == "story" || target[0] == "battle"))
        ways.roads.push_back({line.place, target[0] == "story", sceneNumber(target[1], line.place)});
}

/// `chapter index=N "text"`, as its words stand on the line.
std::optional<Chapter> chapterOf(const SourceLine& line) {
    const std::vector<std::string> parts = words(line.text);
    if (parts.empty() || parts[0] != "chapter") return std::nullopt;
    Chapter chapter{line.place};
    for (std::size_t i = 1; i < parts.size() && !parts[i].starts_with("#"); ++i) {
        if (parts[i].starts_with("index="))
            chapter.index = sceneNumber(parts[i].substr(sizeof("index=") - 1), line.place);
        else
            chapter.name = parts[i];
    }
    return chapter;
}

/// `scene story:M`: where the battle goes after its victory, in place of the story of the next number.
std::optional<int> storyNamedBy(const SourceLine& line) {
    const std::vector<std::string> parts = words(line.text);
    if (parts.size() < 2 || parts[0] != "scene" || !parts[1].starts_with("story:")) return std::nullopt;
    return sceneNumber(parts[1].substr(sizeof("story:") - 1), line.place);
}

std::map<int, SceneFiles> readScenes(const std::vector<fs::path>& files) {
    std::map<int, SceneFiles> scenes;
    for (const fs::path& file : files) {
        const std::string stem = file.stem().string();
        if (stem.size() < 3 || (stem[0] != 'R' && stem[0] != 'S') || stem[1] != '_') continue;
        SceneFiles& scene = scenes[sceneNumber(stem.substr(2), file.string())];
        const bool isStory = stem[0] == 'R';
        (isStory ? scene.hasStory : scene.hasBattle) = true;
        for (const SourceLine& line : readLines(file)) {
            readWays(line, isStory ? scene.story : scene.battle);
            if (isStory) {
                if (auto chapter = chapterOf(line)) scene.chapters.push_back(std::move(*chapter));
            } else if (auto story = storyNamedBy(line)) {
                scene.storyAfterVictory = story;
            }
        }
    }
    return scenes;
}

}  // namespace

namespace {

std::vector<int> roadOf(const std::map<int, SceneFiles>& scenes) {
    std::vector<int> road;
    for (int scene = kFirstStory;
         scenes.contains(scene) && scenes.at(scene).hasStory && std::ranges::find(road, scene) == road.end();) {
        road.push_back(scene);
        if (!scenes.at(scene).hasBattle) break;
        scene = scenes.at(scene).storyAfterVictory.value_or(scene + 1);
    }
    return road;
}

}  // namespace

std::vector<int> storyRoad(const std::vector<fs::path>& sceneFiles) {
    return roadOf(readScenes(sceneFiles));
}

std::vector<std::string> chapterOrderWarnings(const std::vector<fs::path>& sceneFiles) {
    const std::map<int, SceneFiles> scenes = readScenes(sceneFiles);
    const std::vector<int> road = roadOf(scenes);
    // The chapters that no road reaches, by their index: the chapters after one count it when they follow on from it.
    std::map<int, std::pair<int, const Chapter*>> unreached;
    for (const auto& [scene, files] : scenes)
        if (std::ranges::find(road, scene) == road.end())
            for (const Chapter& chapter : files.chapters) unreached.try_emplace(chapter.index, scene, &chapter);

    std::vector<std::string> warnings, names;
    std::set<int> told;
    int place = 0;
    for (const int scene : road)
        for (const Chapter& chapter : scenes.at(scene).chapters) {
            const auto after = unreached.lower_bound(chapter.index);
            const int skipped = static_cast<int>(std::distance(unreached.begin(), after));
            if (chapter.index != place && skipped > 0 && chapter.index == place + skipped) {
                for (auto lost = unreached.begin(); lost != after; ++lost)
                    if (told.insert(lost->first).second)
                        warnings.push_back(fmt::format(
                            "{}: no story or battle leads to \"{}\", the story of scene {}: end a battle's list after "
                            "the victory with scene story:{}, as the chapters after its index={} count it",
                            lost->second.second->place, lost->second.second->name, lost->second.first,
                            lost->second.first, lost->first));
            } else if (chapter.index != place) {
                warnings.push_back(
                    fmt::format("{}: \"{}\" is chapter {} of the story's road{}{}: give it index={}, "
                                "as indexes count from 0, not {}",
                                chapter.place, chapter.name, place + 1, names.empty() ? "" : ", after ",
                                fmt::join(names, ", "), place, chapter.index));
            }
            names.push_back(chapter.name);
            ++place;
        }
    return warnings;
}

void requireRoads(const std::vector<fs::path>& sceneFiles, const std::map<int, int>& stageTypes) {
    const std::map<int, SceneFiles> scenes = readScenes(sceneFiles);
    const auto has = [&](int scene, bool story) {
        const auto found = scenes.find(scene);
        return found != scenes.end() && (story ? found->second.hasStory : found->second.hasBattle);
    };
    for (const auto& [scene, files] : scenes) {
        for (const Ways* ways : {&files.story, &files.battle})
            for (const Road& road : ways->roads)
                if (!has(road.scene, road.toStory))
                    throw BakeError(
                        road.place,
                        fmt::format("there is no {} of scene {}: {} is missing", road.toStory ? "story" : "battle",
                                    road.scene, road.toStory ? storyFile(road.scene) : battleFile(road.scene)));

        // A story without a menu, or whose menu offers the sortie, goes on to the battle that its stage row heads
        // when it ends.
        const Ways& story = files.story;
        const bool marches = !story.ends && story.roads.empty() && (!story.offersMenu || !story.sortie.empty());
        const auto type = stageTypes.find(scene);
        if (files.hasStory && marches && type != stageTypes.end() && !files.hasBattle)
            throw BakeError(story.sortie.empty() ? story.last : story.sortie,
                            fmt::format("this story goes on to its battle, but there is no battle of scene {}: {} is "
                                        "missing, and the game would stand still after the sortie",
                                        scene, battleFile(scene)));

        // A battle of the story's chapters; a challenge goes back to where it was started.
        if (!files.hasBattle || type == stageTypes.end() || type->second != kStoryStage) continue;
        if (!files.hasStory)
            throw BakeError(fmt::format("{}:1", battleFile(scene)),
                            fmt::format("this battle of the story has no story: {} is missing, and the game would "
                                        "begin the battle with no story, shop or sortie",
                                        storyFile(scene)));
        const Ways& battle = files.battle;
        if (!battle.ends && std::ranges::none_of(battle.roads, &Road::toStory) && !has(scene + 1, true))
            throw BakeError(battle.last,
                            fmt::format("this battle's victory goes on to the story of scene {}, but {} is missing; "
                                        "to go elsewhere, end the list after the victory with scene story:N",
                                        scene + 1, storyFile(scene + 1)));
    }
}

}  // namespace bake
