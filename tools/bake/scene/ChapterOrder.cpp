// The chapters of the main line, in the order that the player meets them. The caption of a story's `chapter` command
// shows "Chapter index + 1", so the indexes count the chapters of that road from 0; a chapter put between two others
// moves those after it on by one.
#include "ChapterOrder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <functional>

#include <map>
#include <optional>
#include <ranges>
#include <set>

#include <nlohmann/json.hpp>

#include "../Source.h"
#include "../TableRows.h"
#include "../Variant.h"
#include "Arguments.h"
#include "SceneNames.h"
#include "StoryWays.h"

namespace bake {
namespace {

constexpr int kFirstStory = 0;
/// The "type" of a stage row: a chapter of the story, or a challenge, among the kinds that the game's menu tells apart.
constexpr int kPlainStage = 0, kStoryStage = 1, kChallengeStage = 2, kLockedChallengeStage = 3, kSpecialStage = 5;
/// A battle's third list runs after its victory.
constexpr int kVictoryList = 2;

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
    bool outright = false;  ///< it stands outside every block, so that the game takes it whenever it comes there
    /// It stands in a battle's list after the victory, where a line of either kind only sets the scene, whose story
    /// the game then goes on to: `toStory` is set for a `scene battle:N` there too.
    bool afterVictory = false;
};

/// What a file of a scene says of where the game goes after it.
struct Ways {
    bool ends = false;            ///< it has `ending`
    bool offersMenu = false;      ///< it has `menu`
    std::string menu;             ///< the place of the first `menu` that shows it
    std::string sortie;           ///< the place of its `battle-chosen`
    std::string last;             ///< the place of its last line
    std::vector<Road> roads{};    ///< its `scene` lines
    bool leavesOutright = false;  ///< a `scene` or `ending` stands outside every block
    bool sortieLeaves = false;    ///< a `scene` or `ending` follows its `battle-chosen` in the block that it guards
    std::string sortieLeavesAt;   ///< the place of the first
    bool victoryLeaves = false;   ///< a battle's list after the victory has one outside every block
    // While reading: the list, the depth of the blocks, that of what `battle-chosen` guards (-1 outside it), and that
    // of the block in which a story's `end` ended the list (-1 where the lines run).
    int list = -1, depth = 0, sortieDepth = -1, endedAt = -1;
};

/// The scenes of one number: its story's chapter captions, and the story that its battle's victory goes on to.
struct SceneFiles {
    std::vector<Chapter> chapters;
    bool hasStory = false, hasBattle = false;
    std::optional<int> storyAfterVictory;
    bool victoryWayOutright = false;  ///< `storyAfterVictory` stands outside every block of the list
    Ways story{}, battle{};
    /// Every way through the story, where they could be followed.
    std::optional<std::vector<StoryWay>> storyWays{};
    /// Of a story that gives the sortie no seat, whose March does nothing: its ways with no march.
    std::optional<std::vector<StoryWay>> waysWithoutAMarch{};
    bool seats = false;  ///< the sortie has seats there: its story gives them, or every story that leads to it does
    std::string seatsOnlyOnTheMarch;  ///< a `sortie-limit` of its story that gives seats only once the player marches
    /// The ends of its story that move a walk on as it begins, by the place of the walk's `free-walk`.
    std::map<std::string, std::string> endsMovingWalksOn;
};

std::string storyFile(int scene) {
    return fmt::format("scenes/R_{:02}.scene", scene);
}
std::string battleFile(int scene) {
    return fmt::format("scenes/S_{:02}.scene", scene);
}

/// The fields of a line's command, read as the assembler reads them; none for a line of no command.
class LineFields {
public:
    explicit LineFields(const SourceLine& line)
        : statements_(readStatements(line.text, line.place)),
          arguments_(statements_.size() == 1 ? argumentsOf(statements_.front()) : std::nullopt) {}
    LineFields(const LineFields&) = delete;
    LineFields& operator=(const LineFields&) = delete;

    const Arguments* operator->() const { return arguments_ ? &*arguments_ : nullptr; }
    explicit operator bool() const { return arguments_.has_value(); }
    /// Its text in quotes, without them.
    std::string text() const { return statements_.size() == 1 ? statements_.front().text.value_or("") : ""; }

private:
    std::vector<Statement> statements_;
    std::optional<Arguments> arguments_;
};

/// `story:N` or `battle:N`: whether it is a story, and N.
std::optional<std::pair<bool, int>> sceneTarget(const std::optional<std::string>& word, const std::string& place) {
    const auto target = split(word.value_or(""), ':');
    if (target.size() != 2 || (target[0] != "story" && target[0] != "battle")) return std::nullopt;
    return std::pair(target[0] == "story", sceneNumber(target[1], place));
}

/// The command of a line, after an `if`.
std::string commandOf(const std::vector<std::string>& parts) {
    if (parts.empty()) return "";
    return parts[0] == "if" && parts.size() > 1 ? parts[1] : parts[0];
}

/// Reads what a line says of the ways on; false where it never runs, as it stands past a story's `end` that ended its
/// list (`endsTheList`, with `sceneEnd`).
bool readWays(const SourceLine& line, bool inBattle, bool sceneEnd, Ways& ways) {
    std::vector<std::string> parts = words(line.text);
    parts.erase(std::ranges::find_if(parts, [](const std::string& word) { return word.starts_with('#'); }),
                parts.end());
    const bool closes = !parts.empty() && parts.front() == "}";
    if (closes) parts.erase(parts.begin());
    const bool opens = !parts.empty() && parts.back() == "{";
    const std::string command = commandOf(parts);
    if (closes && --ways.depth < ways.sortieDepth) ways.sortieDepth = -1;
    if (command == "list" || command == "section") ways.sortieDepth = -1;
    if (command == "list" || (ways.list < 0 && !command.empty())) ++ways.list;
    ways.last = line.place;
    // Past an end that ended the list, the lines run again where another way may come: after its block, at a
    // section, whose trigger may have skipped the end, at a label that a goto reaches, and in the next list.
    if (ways.endedAt >= 0 &&
        (ways.depth < ways.endedAt || command == "list" || command == "section" || command == "label"))
        ways.endedAt = -1;
    if (ways.endedAt >= 0) {
        if (opens) ++ways.depth;
        return false;
    }
    if (!inBattle && endsTheList(command, sceneEnd)) ways.endedAt = ways.depth;
    ways.ends = ways.ends || command == "ending";
    ways.offersMenu = ways.offersMenu || command == "menu";
    if (command == "menu" && ways.menu.empty())
        if (const LineFields menu(line); menu && !menu->is("visible", "no")) ways.menu = line.place;
    if (command == "battle-chosen") {
        if (ways.sortie.empty()) ways.sortie = line.place;
        ways.sortieDepth = ways.depth + (opens ? 1 : 0);
    }
    if (command == "scene" || command == "ending") {
        ways.leavesOutright = ways.leavesOutright || ways.depth == 0;
        ways.victoryLeaves = ways.victoryLeaves || (ways.depth == 0 && ways.list == kVictoryList);
        // One in a block of its own within the march is a branch: the march goes on to the battle where the branch's
        // test fails, and both roads are followed.
        if (ways.sortieDepth >= 0 && ways.depth == ways.sortieDepth && !ways.sortieLeaves) {
            ways.sortieLeaves = true;
            ways.sortieLeavesAt = line.place;
        }
    }
    if (opens) ++ways.depth;
    if (command != "scene" || parts[0] != "scene") return true;
    if (const LineFields scene(line); scene)
        if (const auto target = sceneTarget(scene->word("to"), line.place)) {
            const bool afterVictory = inBattle && ways.list == kVictoryList;
            ways.roads.push_back(
                {line.place, target->first || afterVictory, target->second, ways.depth == 0, afterVictory});
        }
    return true;
}

/// `chapter index=N "text"`, as its words stand on the line.
std::optional<Chapter> chapterOf(const SourceLine& line) {
    const std::vector<std::string> parts = words(line.text);
    if (parts.empty() || parts[0] != "chapter") return std::nullopt;
    Chapter chapter{line.place};
    const LineFields fields(line);
    chapter.name = fields.text();
    if (fields)
        if (const auto index = fields->word("index")) chapter.index = sceneNumber(*index, line.place);
    return chapter;
}

/// Whether a `sortie-limit` gives the sortie a seat.
bool givesASeat(const Statement& statement) {
    if (commandOf(statement) != "sortie-limit") return false;
    const auto arguments = argumentsOf(statement);
    if (!arguments || arguments->is("limited", "no")) return true;
    const auto most = arguments->word("most");
    int seats = 1;
    if (most) std::from_chars(most->data(), most->data() + most->size(), seats);
    return seats >= 1;
}

/// Whether some `sortie-limit` of a story that gives the sortie a seat runs before the player marches, of those in
/// `before` where the ways could be followed: without one the scene's March has no seat. `onlyOnTheMarch` is then the
/// place of one that gives a seat but runs only on the march, as in a list after a free walk's, if any.
bool givesSeats(const std::vector<Statement>& story, const std::optional<std::set<const Statement*>>& before,
                std::string& onlyOnTheMarch) {
    for (const Statement& statement : story) {
        if (!givesASeat(statement)) continue;
        if (!before || before->contains(&statement)) return true;
        if (onlyOnTheMarch.empty()) onlyOnTheMarch = statement.place;
    }
    return false;
}

/// The seats that a story's `sortie-limit` gives stand while the story leads on to another by `scene story:N`, until a
/// battle or the title clears them: a story that only such roads lead to, each from a story with seats, has them too,
/// and its march takes them. The first story, and one that a battle's victory leads to, start with none.
void carrySeats(std::map<int, SceneFiles>& scenes) {
    std::map<int, std::vector<std::pair<int, bool>>> roadsIn;  // by the scene led to: where from, and from a story
    for (const auto& [scene, files] : scenes) {
        for (const Road& road : files.story.roads)
            if (road.toStory) roadsIn[road.scene].emplace_back(scene, true);
        for (const Road& road : files.battle.roads)
            if (road.toStory) roadsIn[road.scene].emplace_back(scene, false);
        if (files.hasBattle && !files.battle.ends && std::ranges::none_of(files.battle.roads, &Road::toStory))
            roadsIn[scene + 1].emplace_back(scene, false);
    }
    for (bool carried = true; carried;) {
        carried = false;
        for (auto& [scene, files] : scenes) {
            const auto in = roadsIn.find(scene);
            if (files.seats || scene == kFirstStory || in == roadsIn.end()) continue;
            if (std::ranges::all_of(in->second, [&](const auto& road) {
                    return road.second && scenes.contains(road.first) && scenes.at(road.first).seats;
                }))
                files.seats = carried = true;
        }
    }
    for (SceneFiles& files : scenes | std::views::values)
        if (files.seats) files.waysWithoutAMarch.reset();
}

/// Whether a road of the scenes leads from `scene` back to it: from its story or its battle, by a scene line or by a
/// victory that goes on to the next scene.
bool comesBackTo(int scene, const std::map<int, SceneFiles>& scenes) {
    const auto next = [&](int from) {
        std::vector<int> to;
        const auto found = scenes.find(from);
        if (found == scenes.end()) return to;
        const SceneFiles& files = found->second;
        for (const Ways* ways : {&files.story, &files.battle})
            for (const Road& road : ways->roads) to.push_back(road.scene);
        if (files.hasBattle && !files.battle.ends && std::ranges::none_of(files.battle.roads, &Road::toStory))
            to.push_back(from + 1);
        return to;
    };
    std::set<int> seen;
    std::vector<int> open = next(scene);
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        if (at == scene) return true;
        if (!seen.insert(at).second) continue;
        for (const int to : next(at)) open.push_back(to);
    }
    return false;
}

/// The flags that may stand set when the player comes to the story `file` of `scene`: those that some scene sets, but
/// for those that only this story sets where it is a passage that no road comes back to, which the game holds clear
/// until the story itself sets them, as it does on the first and only time that the player comes there.
std::optional<std::set<int>> flagsSetOnComing(const fs::path& file, int scene,
                                              const std::map<fs::path, std::vector<Statement>>& statements,
                                              const std::map<int, SceneFiles>& scenes,
                                              const std::optional<std::set<int>>& flagsSet) {
    const SceneFiles& files = scenes.at(scene);
    if (!flagsSet || files.hasBattle || comesBackTo(scene, scenes)) return flagsSet;
    std::map<fs::path, std::vector<Statement>> others = statements;
    others.erase(file);
    const auto setElsewhere = flagsThatScenesSet(others);
    if (!setElsewhere) return flagsSet;
    return *setElsewhere;
}

std::map<int, SceneFiles> readScenes(const std::vector<fs::path>& files, bool sceneEnd = false) {
    std::map<fs::path, std::vector<Statement>> statements;
    for (const fs::path& file : files) statements.emplace(file, readStatements(readLinedText(file), file.string()));
    const auto flagsSet = flagsThatScenesSet(statements);
    std::map<int, SceneFiles> scenes;
    std::vector<std::pair<int, fs::path>> stories;
    for (const fs::path& file : files) {
        const std::string stem = file.stem().string();
        if (stem.size() < 3 || (stem[0] != 'R' && stem[0] != 'S') || stem[1] != '_') continue;
        const int number = sceneNumber(stem.substr(2), file.string());
        SceneFiles& scene = scenes[number];
        const bool isStory = stem[0] == 'R';
        (isStory ? scene.hasStory : scene.hasBattle) = true;
        if (isStory) stories.emplace_back(number, file);
        for (const SourceLine& line : readLines(file)) {
            Ways& ways = isStory ? scene.story : scene.battle;
            const std::size_t roads = ways.roads.size();
            if (!readWays(line, !isStory, sceneEnd, ways)) continue;
            if (isStory) {
                if (auto chapter = chapterOf(line)) scene.chapters.push_back(std::move(*chapter));
            } else if (ways.roads.size() > roads && ways.roads.back().afterVictory) {
                // The game runs the whole list after the victory, and each scene line there, of a story or a battle,
                // sets the scene anew, whose story follows: the last one outside every block decides, as it always
                // runs; one in a block only where none does.
                const Road& road = ways.roads.back();
                if (road.outright || !scene.victoryWayOutright) scene.storyAfterVictory = road.scene;
                scene.victoryWayOutright = scene.victoryWayOutright || road.outright;
            }
        }
    }
    // The ways through each story follow the flags as the player may find them there, which the roads tell.
    for (const auto& [number, file] : stories) {
        SceneFiles& scene = scenes.at(number);
        const auto mayBeSet = flagsSetOnComing(file, number, statements, scenes, flagsSet);
        scene.storyWays = storyWays(statements.at(file), mayBeSet, true, sceneEnd);
        scene.seats = givesSeats(statements.at(file), runBeforeTheMarch(statements.at(file), mayBeSet, sceneEnd),
                                 scene.seatsOnlyOnTheMarch);
        if (!scene.seats) scene.waysWithoutAMarch = storyWays(statements.at(file), mayBeSet, false, sceneEnd);
        scene.endsMovingWalksOn = endsMovingWalksOn(statements.at(file), sceneEnd);
    }
    carrySeats(scenes);
    return scenes;
}

}  // namespace

namespace {

/// The main line's road from `scene` on, after the scenes of `road`. A story without a battle, such as a passage
/// between two chapters, leads on where it says outright, or else where a way through it leaves by a tap, as under an
/// if clicked of its walk: of those, the one whose road goes furthest, as a hub of passages may lead back to itself
/// by one tap and on to the next chapter by another.
void roadOn(const std::map<int, SceneFiles>& scenes, int scene, std::vector<int>& road) {
    while (scenes.contains(scene) && scenes.at(scene).hasStory && std::ranges::find(road, scene) == road.end()) {
        road.push_back(scene);
        const SceneFiles& files = scenes.at(scene);
        if (files.hasBattle) {
            scene = files.storyAfterVictory.value_or(scene + 1);
            continue;
        }
        std::vector<int> ways;
        for (const Road& way : files.story.roads)
            if (way.outright) {
                if (way.toStory) ways.push_back(way.scene);
                break;
            }
        if (ways.empty() && std::ranges::none_of(files.story.roads, &Road::outright) && files.storyWays)
            for (const Road& way : files.story.roads)
                if (way.toStory && std::ranges::find(ways, way.scene) == ways.end() &&
                    std::ranges::any_of(*files.storyWays, [&](const StoryWay& through) {
                        return through.end == StoryWay::End::Leaves && through.place == way.place;
                    }))
                    ways.push_back(way.scene);
        if (ways.empty()) return;
        if (ways.size() == 1) {
            scene = ways.front();
            continue;
        }
        std::vector<int> furthest;
        for (const int next : ways) {
            std::vector<int> tried = road;
            roadOn(scenes, next, tried);
            if (tried.size() > std::max(furthest.size(), road.size())) furthest = std::move(tried);
        }
        if (!furthest.empty()) road = std::move(furthest);
        return;
    }
}

std::vector<int> roadOf(const std::map<int, SceneFiles>& scenes) {
    std::vector<int> road;
    roadOn(scenes, kFirstStory, road);
    return road;
}

}  // namespace

std::vector<int> storyRoad(const std::vector<fs::path>& sceneFiles) {
    return roadOf(readScenes(sceneFiles));
}

namespace {

/// A node of the roads: the story of scene N is 2N, its battle 2N + 1.
constexpr int kEnding = -1;
int storyNode(int scene) {
    return 2 * scene;
}
int battleNode(int scene) {
    return 2 * scene + 1;
}
std::string nodeName(int node) {
    return fmt::format("the {} of scene {}", node % 2 == 0 ? "story" : "battle", node / 2);
}

struct Step {
    int to;
    std::string place;  ///< of the line that leads there
};

/// A way of the story into the battle of its own scene, if one goes there.
std::optional<StoryWay> intoItsBattle(const SceneFiles& files) {
    if (files.storyWays) {
        const auto way = std::ranges::find_if(*files.storyWays, [](const StoryWay& way) {
            return way.end == StoryWay::End::Battle && !way.battle && (!way.marching || !way.sortie.empty());
        });
        if (way == files.storyWays->end()) return std::nullopt;
        // A test is worth naming only where another way of the story goes elsewhere.
        StoryWay found = *way;
        const bool everyWay = std::ranges::all_of(*files.storyWays, [&](const StoryWay& other) {
            return other.end == StoryWay::End::Battle && other.place == found.place && other.marching == found.marching;
        });
        if (everyWay) found.fork.clear();
        return found;
    }
    // Where the ways are too many to follow, by what the story's lines say: it marches on the sortie, or when its
    // lists end, unless it leaves.
    const Ways& story = files.story;
    const bool marches =
        story.offersMenu ? !story.sortie.empty() && !story.sortieLeaves : !story.ends && story.roads.empty();
    if (!marches) return std::nullopt;
    return StoryWay{StoryWay::End::Battle, !story.sortie.empty(), false, story.last, std::nullopt, story.sortie};
}

/// Every way that the game may go from each scene file, whichever branch its text takes.
std::map<int, std::vector<Step>> stepsOf(const std::map<int, SceneFiles>& scenes,
                                         const std::map<int, int>& stageTypes) {
    std::map<int, std::vector<Step>> steps;
    const auto lead = [&](int from, const Ways& ways) {
        auto& out = steps[from];
        for (const Road& road : ways.roads)
            out.push_back({road.toStory ? storyNode(road.scene) : battleNode(road.scene), road.place});
        if (ways.ends) out.push_back({kEnding, ways.last});
    };
    for (const auto& [scene, files] : scenes) {
        const auto type = stageTypes.find(scene);
        if (files.hasStory) {
            const Ways& story = files.story;
            lead(storyNode(scene), story);
            if (const auto way = intoItsBattle(files); files.hasBattle && way)
                steps[storyNode(scene)].push_back({battleNode(scene), way->marching ? way->sortie : way->place});
        }
        if (files.hasBattle) {
            const Ways& battle = files.battle;
            lead(battleNode(scene), battle);
            // A challenge goes back to where it was started.
            const bool onTheLine = type != stageTypes.end() && type->second == kStoryStage;
            if (onTheLine && !battle.victoryLeaves && scenes.contains(scene + 1) && scenes.at(scene + 1).hasStory)
                steps[battleNode(scene)].push_back({storyNode(scene + 1), battle.last});
        }
    }
    return steps;
}

/// The roads from the story of scene 0: what they reach, and each step back to a scene that they have passed.
struct Roads {
    std::set<int> reached;
    std::vector<std::pair<Step, int>> backSteps;  ///< with the node that takes it
};

Roads roadsFrom(int first, const std::map<int, std::vector<Step>>& steps) {
    Roads roads;
    std::set<int> passing;
    const std::function<void(int)> walk = [&](int node) {
        roads.reached.insert(node);
        passing.insert(node);
        if (const auto out = steps.find(node); out != steps.end())
            for (const Step& step : out->second) {
                if (passing.contains(step.to))
                    roads.backSteps.emplace_back(step, node);
                else if (!roads.reached.contains(step.to))
                    walk(step.to);
            }
        passing.erase(node);
    };
    walk(first);
    return roads;
}

/// The nodes from which some road reaches an ending.
std::set<int> endingReachers(const std::map<int, std::vector<Step>>& steps) {
    std::set<int> reach{kEnding};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [node, out] : steps)
            if (!reach.contains(node) &&
                std::ranges::any_of(out, [&](const Step& step) { return reach.contains(step.to); }))
                grew = reach.insert(node).second;
    }
    return reach;
}

std::vector<std::string> roundWarnings(const std::map<int, SceneFiles>& scenes, const std::map<int, int>& stageTypes,
                                       std::set<int>& reached) {
    std::vector<std::string> warnings;
    if (!scenes.contains(kFirstStory) || !scenes.at(kFirstStory).hasStory) return warnings;
    const auto steps = stepsOf(scenes, stageTypes);
    const Roads roads = roadsFrom(storyNode(kFirstStory), steps);
    reached = roads.reached;
    const std::set<int> ending = endingReachers(steps);
    const auto reachable = [&](int node) { return roadsFrom(node, steps).reached; };
    for (const auto& [step, from] : roads.backSteps) {
        if (ending.contains(step.to)) continue;
        // A way round that some scene on it leads out of is no round for ever, as a hub of passages that the player
        // leaves and comes back to: the scene where the roads go on and never come back is told of, there.
        const std::set<int> round = reachable(step.to);
        if (std::ranges::any_of(round, [&](int node) { return !reachable(node).contains(step.to); })) continue;
        warnings.push_back(fmt::format(
            "{}: this leads {}, which the road from the first scene has passed already, and nothing on the way round "
            "leads elsewhere: the player would go round for ever and never reach an ending; lead on to a later "
            "chapter, or end the game with ending",
            step.place, step.to == from ? "back to " + nodeName(step.to) + " itself" : "back to " + nodeName(step.to)));
    }
    if (warnings.empty() && !ending.contains(storyNode(kFirstStory)))
        for (const int node : roads.reached)
            if (!steps.contains(node) || steps.at(node).empty()) {
                const SceneFiles& files = scenes.at(node / 2);
                warnings.push_back(fmt::format(
                    "{}: the road from the first scene stops here, and no road reaches an ending: lead on from {} "
                    "with scene story:N, or end the game with ending",
                    (node % 2 == 0 ? files.story : files.battle).last, nodeName(node)));
            }
    return warnings;
}

/// Warnings of a story whose every march leaves by a `scene` or `ending` straight in the block of its `battle-chosen`,
/// so that the battle of its scene, which no `scene battle:N` leads to either, is never fought. While the roads go
/// round or stop, as such a line may make them, the warnings of that say what is wrong first.
std::vector<std::string> unfoughtBattleWarnings(const std::map<int, SceneFiles>& scenes,
                                                const std::map<int, int>& stageTypes, bool roadsBroken) {
    if (roadsBroken) return {};
    std::set<int> foughtByName;  // the battles that a scene battle:N leads to
    for (const auto& [scene, files] : scenes)
        for (const Ways* ways : {&files.story, &files.battle})
            for (const Road& road : ways->roads)
                if (!road.toStory) foughtByName.insert(road.scene);
    std::vector<std::string> warnings;
    for (const auto& [scene, files] : scenes) {
        const Ways& story = files.story;
        if (!files.hasStory || !files.hasBattle || !story.offersMenu || story.sortieLeavesAt.empty()) continue;
        // A challenge's battle is started from the Trials, whatever its story does.
        const auto type = stageTypes.find(scene);
        if (type != stageTypes.end() && type->second != kStoryStage && type->second != kPlainStage) continue;
        if (foughtByName.contains(scene)) continue;
        warnings.push_back(fmt::format(
            "{}: this leaves the story straight from the block of battle-chosen at {}, so that every march ends "
            "here and the battle of scene {} ({}) is never fought; if it is a branch, put it in a block of its own, "
            "as if flags on=F {{ … }}, and the march goes on to the battle where its test fails",
            story.sortieLeavesAt, fs::path(story.sortie).filename().string(), scene, battleFile(scene)));
    }
    return warnings;
}

}  // namespace

std::vector<std::string> chapterOrderWarnings(const std::vector<fs::path>& sceneFiles,
                                              const std::map<int, int>& stageTypes, bool sceneEnd) {
    const std::map<int, SceneFiles> scenes = readScenes(sceneFiles, sceneEnd);
    std::set<int> reached;
    std::vector<std::string> warnings = roundWarnings(scenes, stageTypes, reached);

    // The list after the menu runs at the player's first tap, and where nothing tests battle-chosen it may end the
    // story with it, into the battle.
    for (const auto& [scene, files] : scenes)
        if (files.hasBattle && !files.story.menu.empty() && files.story.sortie.empty() && files.storyWays &&
            std::ranges::any_of(*files.storyWays, [](const StoryWay& way) {
                return way.clicked && way.end == StoryWay::End::Battle && !way.battle;
            }))
            warnings.push_back(fmt::format(
                "{}: nothing in this story tests battle-chosen, so the list after this menu runs at the player's "
                "first tap and the story ends with it: the game would go straight into the battle of scene {}, "
                "without the shop or the sortie; put what marches in if battle-chosen {{ … }}",
                files.story.menu, scene));

    std::ranges::move(unfoughtBattleWarnings(scenes, stageTypes, !warnings.empty()), std::back_inserter(warnings));

    // The chapters of the story that no road reaches: those of a chapter's stage row, and those with a caption. While
    // the roads go round or stop, the chapters after are lost to them, and the warnings above say why.
    std::map<int, int> unreached;  // the scene of each chapter index that no road reaches
    const bool roadsBroken = !warnings.empty();
    for (const auto& [scene, files] : scenes) {
        const auto type = stageTypes.find(scene);
        const bool chapter = !files.chapters.empty() || (type != stageTypes.end() && type->second == kStoryStage);
        if (!files.hasStory || !chapter || reached.empty() || reached.contains(storyNode(scene))) continue;
        for (const Chapter& caption : files.chapters) unreached.try_emplace(caption.index, scene);
        if (roadsBroken) continue;
        warnings.push_back(fmt::format(
            "{}: no story or battle leads to {}, the story of scene {}: end a battle's list after the victory with "
            "scene story:{}",
            files.chapters.empty() ? fmt::format("{}:1", storyFile(scene)) : files.chapters.front().place,
            files.chapters.empty() ? storyFile(scene) : "\"" + files.chapters.front().name + "\"", scene, scene));
    }

    // The indexes of the main line's chapters. The chapters after one that no road reaches count it when they
    // follow on from it: its own warning says so.
    std::vector<std::string> names;
    int place = 0;
    const Chapter* passage = nullptr;  // the caption last counted, where it is a passage's
    for (const int scene : roadOf(scenes))
        for (const Chapter& chapter : scenes.at(scene).chapters) {
            const int skipped =
                static_cast<int>(std::distance(unreached.begin(), unreached.lower_bound(chapter.index)));
            // A passage that leads on only by a tap and took the index of the chapter after it, which is right: the
            // passage is told of, at its own caption, and the count goes on as if it had none.
            if (passage && passage->index == chapter.index && chapter.index == place - 1) {
                warnings.push_back(fmt::format(
                    "{}: \"{}\" is captioned chapter {}, as \"{}\" is at {}, and a road of the story passes both: "
                    "the player would read chapter {} twice on his way; give it the index of its place among the "
                    "chapters of that road, counted from index=0, or leave the passage uncaptioned",
                    passage->place, passage->name, passage->index + 1, chapter.name,
                    fs::path(chapter.place).filename().string(), passage->index + 1));
                names.back() = chapter.name;
                passage = nullptr;
                continue;
            }
            const SceneFiles& files = scenes.at(scene);
            const bool byATap = !files.hasBattle && std::ranges::none_of(files.story.roads, &Road::outright);
            passage = byATap ? &chapter : nullptr;
            if (chapter.index != place && !(skipped > 0 && chapter.index == place + skipped))
                warnings.push_back(
                    fmt::format("{}: \"{}\" is chapter {} of the story's road{}{}: give it index={} in place "
                                "of index={}, as the road's chapters count from index=0",
                                chapter.place, chapter.name, place + 1, names.empty() ? "" : ", after ",
                                fmt::join(names, ", "), place, chapter.index));
            names.push_back(chapter.name);
            ++place;
        }

    // A chapter off the main line's road, such as a passage that a branch leads to, captioned with the index of
    // another chapter on a road through it: the player would read one chapter's number twice on his way.
    const std::vector<int> road = roadOf(scenes);
    const auto steps = stepsOf(scenes, stageTypes);
    std::map<int, std::set<int>> reachedFrom;  // the nodes of the roads from each story
    const auto reaches = [&](int from, int to) {
        auto found = reachedFrom.find(from);
        if (found == reachedFrom.end())
            found = reachedFrom.emplace(from, roadsFrom(storyNode(from), steps).reached).first;
        return found->second.contains(storyNode(to));
    };
    std::set<std::string> told;  // the captions warned of
    for (const auto& [scene, files] : scenes) {
        if (std::ranges::count(road, scene) || !reached.contains(storyNode(scene))) continue;
        for (const Chapter& chapter : files.chapters) {
            const Chapter* other = nullptr;
            bool otherIsAPassage = false;
            for (const auto& [otherScene, otherFiles] : scenes) {
                if (otherScene == scene || other) continue;
                const bool onTheRoad = std::ranges::count(road, otherScene) > 0;
                for (const Chapter& candidate : otherFiles.chapters) {
                    if (candidate.index != chapter.index || candidate.name == chapter.name) continue;
                    const bool before = reaches(otherScene, scene), after = reaches(scene, otherScene);
                    // Of two off the road that reach each other, the later scene is told of.
                    if ((onTheRoad && (before || after)) || (before && (!after || otherScene < scene))) {
                        other = &candidate;
                        otherIsAPassage = !otherFiles.hasBattle;
                        break;
                    }
                }
            }
            if (!other) continue;
            // Off the main line's count, a passage that took the index of a chapter after it, which keeps its right
            // index: the passage is told of, at its own caption.
            const bool passageTook = files.hasBattle && otherIsAPassage;
            const Chapter& wrong = passageTook ? *other : chapter;
            const Chapter& right = passageTook ? chapter : *other;
            if (!told.insert(wrong.place).second) break;
            warnings.push_back(fmt::format(
                "{}: \"{}\" is captioned chapter {}, as \"{}\" is at {}, and a road of the story passes both: the "
                "player would read chapter {} twice on his way; give it the index of its place among the chapters "
                "of that road, counted from index=0, or leave the passage uncaptioned",
                wrong.place, wrong.name, wrong.index + 1, right.name, fs::path(right.place).filename().string(),
                wrong.index + 1));
            break;
        }
    }

    // Two chapters of one caption: the player could not tell them apart. A story may caption its own chapter in more
    // than one list, with the same index.
    std::map<std::string, const Chapter*> captions;
    for (const auto& [scene, files] : scenes)
        for (const Chapter& chapter : files.chapters) {
            const auto [first, isNew] = captions.try_emplace(chapter.name, &chapter);
            if (isNew || chapter.name.empty() || first->second->index == chapter.index) continue;
            warnings.push_back(
                fmt::format("{}: \"{}\" captions chapter {} at {} already, and the player would see two "
                            "chapters of one name: give this one a caption of its own",
                            chapter.place, chapter.name, first->second->index + 1,
                            fs::path(first->second->place).filename().string()));
        }
    return warnings;
}

namespace {

/// Throws BakeError at the walk or the menu of a passage, a story without a battle, from which the player finds no
/// way out: where the hub stands for him and no tap leads on from there, the game stands too, and only Load leads
/// out. A passage of the challenges is left alone, as their menu leads back by its Return.
void requireAWayOut(const SceneFiles& files, int scene) {
    const auto strandedOf = [](const std::vector<StoryWay>& ways) {
        const StoryWay* stranded = nullptr;
        for (const StoryWay& way : ways) {
            if (way.end != StoryWay::End::Waits || way.marching || !way.stranded || way.battle) continue;
            if (way.walk.empty() && way.menu.empty()) continue;
            const auto rank = [](const StoryWay& one) { return one.walkEnded.empty() ? one.walk.empty() ? 0 : 1 : 2; };
            if (!stranded || rank(way) > rank(*stranded)) stranded = &way;
        }
        return stranded;
    };
    if (!files.storyWays) return;
    const StoryWay* stranded = strandedOf(*files.storyWays);
    const std::string storyName = fmt::format("scene {} has no battle", scene);
    // Out only by the march, whose March has no seat and does nothing.
    if (!stranded && files.waysWithoutAMarch && strandedOf(*files.waysWithoutAMarch) &&
        !files.seatsOnlyOnTheMarch.empty())
        throw BakeError(files.story.sortie,
                        fmt::format("the march from here is the only way out of this passage, as {}, and the sortie's "
                                    "seats are set only at {}, which runs only once the player has marched, as in a "
                                    "list after a free walk's, whose taps run its own list again: March would open "
                                    "with no seat and do nothing, and only Load would lead out; give it "
                                    "sortie-limit most=N before the walk, in its list, or lead on under an if clicked "
                                    "with scene story:N",
                                    storyName, fs::path(files.seatsOnlyOnTheMarch).filename().string()));
    if (!stranded && files.waysWithoutAMarch && strandedOf(*files.waysWithoutAMarch))
        throw BakeError(files.story.sortie,
                        fmt::format("the march from here is the only way out of this passage, as {}, and nothing in "
                                    "this story gives the sortie its seats: March would open with no seat and do "
                                    "nothing, and only Load would lead out; give it sortie-limit most=N before the "
                                    "menu, or lead on under an if clicked with scene story:N",
                                    storyName));
    if (!stranded) return;
    const auto line = [](const std::string& place) { return fs::path(place).filename().string(); };
    if (!stranded->walkEnded.empty())
        throw BakeError(
            stranded->walk,
            fmt::format("no tap of the player's leads out of this free walk to a scene story:N or an ending, and {}: "
                        "the free-walk none at {} ends the walk, and the story then stands at its last list with the "
                        "menu offered, where March leads nowhere and only Load leads out; after that free-walk none, "
                        "lead on with scene story:N, or end the game with ending",
                        storyName, line(stranded->walkEnded)));
    // The walk's clicks would lead out but for an end that moves the walk on before any of them is heard.
    if (const auto movedOn = files.endsMovingWalksOn.find(stranded->walk); movedOn != files.endsMovingWalksOn.end())
        throw BakeError(
            stranded->walk,
            fmt::format("no tap of the player's leads out of this free walk to a scene story:N or an ending, and {}: "
                        "the end at {}, outside every block of the walk's list, moves the walk on to the next list as "
                        "the walk begins, before any tap comes, so no click of that list is heard, and the lists "
                        "after it lead nowhere; put that end in the block of the click that is to lead on",
                        storyName, line(movedOn->second)));
    if (!stranded->walk.empty())
        throw BakeError(
            stranded->walk,
            fmt::format("no tap of the player's leads out of this free walk to a scene story:N or an ending, and {}: "
                        "the walk would go on for ever beside a menu whose March leads nowhere, and only Load would "
                        "lead out; under the if clicked that is to lead on, end the walk with free-walk none and lead "
                        "on with scene story:N, or end the game with ending",
                        storyName));
    throw BakeError(stranded->menu,
                    fmt::format("no tap of the player's leads on from this menu to a scene story:N or an ending, and "
                                "{}: the hub would stand with the menu offered, where March leads nowhere and only "
                                "Load leads out; lead on under an if clicked in the list after the menu, with scene "
                                "story:N, or end the game with ending",
                                storyName));
}

}  // namespace

void requireRoads(const std::vector<fs::path>& sceneFiles, const std::map<int, int>& stageTypes, bool sceneEnd) {
    const std::map<int, SceneFiles> scenes = readScenes(sceneFiles, sceneEnd);
    // The passages that the road from the first scene reaches, where the menu offers no Return.
    std::set<int> onTheRoad;
    if (scenes.contains(kFirstStory) && scenes.at(kFirstStory).hasStory)
        for (const int node : roadsFrom(storyNode(kFirstStory), stepsOf(scenes, stageTypes)).reached)
            if (const auto type = stageTypes.find(node / 2);
                node >= 0 && node % 2 == 0 &&
                (type == stageTypes.end() || type->second == kStoryStage || type->second == kPlainStage))
                onTheRoad.insert(node / 2);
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
                        fmt::format("there is no {} of scene {}: {} is missing{}", road.toStory ? "story" : "battle",
                                    road.scene, road.toStory ? storyFile(road.scene) : battleFile(road.scene),
                                    road.afterVictory ? "; after the victory the game goes on to the story of the "
                                                        "scene that a scene line names, battle:N as story:N"
                                                      : ""));

        // A story goes on to the battle of its scene on every way that neither leaves nor waits, whether a stage row
        // heads that battle or not: when its lists end without a menu, or on the sortie.
        const auto type = stageTypes.find(scene);
        const auto way = files.hasStory && !files.hasBattle ? intoItsBattle(files) : std::nullopt;
        if (way && !way->loop.empty())
            throw BakeError(way->loop,
                            fmt::format("this goto loops back with nothing on the way that waits, so the game stops "
                                        "its list here and the story goes on to its battle, but there is no battle of "
                                        "scene {}: {} is missing; put a wait, a talk or a test that ends the loop on "
                                        "its way",
                                        scene, battleFile(scene)));
        if (way)
            throw BakeError(
                way->marching ? way->sortie : way->place,
                fmt::format("this story goes on to its battle{}, but there is no battle of scene {}: {} is missing, "
                            "and the game would {}; end the story with ending, lead on with scene story:N, or write "
                            "its battle",
                            way->marching ? " on the sortie" : " when it ends" + forkWords(*way), scene,
                            battleFile(scene),
                            way->marching ? "stand still after the sortie"
                                          : "tell the player that a game file is missing or damaged"));

        if (!files.hasBattle && onTheRoad.contains(scene)) requireAWayOut(files, scene);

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

namespace {

std::string stageKindName(int type) {
    switch (type) {
        case kPlainStage: return "a plain stage's";
        case kStoryStage: return "a chapter's";
        case kChallengeStage: return "a challenge's";
        case kLockedChallengeStage: return "a locked challenge's";
        case kSpecialStage: return "a special stage's";
        default: return "none that the game knows";
    }
}

/// A road of the game and the kinds of stage row that its scenes can have: the menu of a scene is chosen by its row,
/// and only these kinds give it the buttons that lead on along that road.
struct StageRoad {
    int first;
    std::vector<int> kinds;
    std::string name, wanted;
};

}  // namespace

std::set<int> storiesReachedFrom(const std::vector<fs::path>& sceneFiles, const std::map<int, int>& stageTypes,
                                 const std::vector<int>& firsts) {
    const std::map<int, SceneFiles> scenes = readScenes(sceneFiles);
    const auto steps = stepsOf(scenes, stageTypes);
    std::set<int> stories;
    for (const int first : firsts) {
        if (!scenes.contains(first) || !scenes.at(first).hasStory) continue;
        for (const int node : roadsFrom(storyNode(first), steps).reached)
            if (node >= 0 && node % 2 == 0) stories.insert(node / 2);
    }
    return stories;
}

void requireStageKinds(const std::vector<fs::path>& sceneFiles, const fs::path& table,
                       std::optional<int> challengeStart) {
    if (!fs::exists(table)) return;
    const nlohmann::json rows = parseJson(table);
    if (!rows.is_array()) return;
    std::map<int, int> types;  // of each scene with a row
    std::map<int, std::size_t> rowOf;
    for (std::size_t number = 0; number < rows.size(); ++number)
        if (rows[number].is_object() && rows[number].value("type", nlohmann::json()).is_number_integer()) {
            const int scene = rows[number].value("gkid", 0) - 1;
            types[scene] = rows[number]["type"].get<int>();
            rowOf[scene] = number;
        }
    const std::map<int, SceneFiles> scenes = readScenes(sceneFiles);
    const auto steps = stepsOf(scenes, types);

    std::vector<StageRoad> roads = {{kFirstStory,
                                     {kStoryStage, kPlainStage},
                                     "the road from the first scene",
                                     "a menu without March or Save, whose Return finds no save that leads back to the "
                                     "story, and the player could not go on; give it \"type\": 1, as a chapter has"}};
    if (challengeStart)
        roads.push_back(
            {*challengeStart,
             {kChallengeStage},
             fmt::format("the challenges' road from scene {} (CHALLENGE_GQ_START of const.json)", *challengeStart),
             "the menu of a chapter, whose challenge button would save this scene as the way back "
             "from the challenges, so that the way back to the story is lost; give it \"type\": 2, as a "
             "challenge has"});
    const std::vector<RowLines> lines = rowLinesOf(readFile(table));
    for (const StageRoad& road : roads) {
        if (!scenes.contains(road.first) || !scenes.at(road.first).hasStory) continue;
        for (const int node : roadsFrom(storyNode(road.first), steps).reached) {
            const auto type = node >= 0 ? types.find(node / 2) : types.end();
            if (type == types.end() || std::ranges::count(road.kinds, type->second)) continue;
            throw BakeError(
                fieldPlace(table, lines, rowOf.at(type->first), "type"),
                fmt::format("this row heads scene {}, which {} reaches, and its kind, type {}, is {}: "
                            "the game would give the scene {}",
                            type->first, road.name, type->second, stageKindName(type->second), road.wanted));
        }
    }
}

}  // namespace bake
