// The chapters of the main line, in the order that the player meets them. The caption of a story's `chapter` command
// shows "Chapter index + 1", so the indexes count the chapters of that road from 0; a chapter put between two others
// moves those after it on by one.
#include "ChapterOrder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <optional>
#include <set>

#include "../Source.h"
#include "SceneNames.h"

namespace bake {
namespace {

constexpr int kFirstStory = 0;

struct Chapter {
    std::string place;
    int index = 0;
    std::string name;
};

/// The scenes of one number: its story's chapter captions, and the story that its battle's victory goes on to.
struct SceneFiles {
    std::vector<Chapter> chapters;
    bool hasStory = false, hasBattle = false;
    std::optional<int> storyAfterVictory;
};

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

std::vector<std::string> chapterOrderWarnings(const std::vector<fs::path>& sceneFiles) {
    const std::map<int, SceneFiles> scenes = readScenes(sceneFiles);
    std::vector<std::string> warnings;
    std::vector<std::string> road;
    std::set<int> visited;
    int place = 0;
    for (int scene = kFirstStory;
         scenes.contains(scene) && scenes.at(scene).hasStory && visited.insert(scene).second;) {
        const SceneFiles& files = scenes.at(scene);
        for (const Chapter& chapter : files.chapters) {
            if (chapter.index != place)
                warnings.push_back(
                    fmt::format("{}: \"{}\" is chapter {} of the story's road{}{}: give it index={}, "
                                "as indexes count from 0, not {}",
                                chapter.place, chapter.name, place + 1, road.empty() ? "" : ", after ",
                                fmt::join(road, ", "), place, chapter.index));
            road.push_back(chapter.name);
            ++place;
        }
        if (!files.hasBattle) break;
        scene = files.storyAfterVictory.value_or(scene + 1);
    }
    return warnings;
}

}  // namespace bake
