// The roads between the scenes as the flags steer them. A test of flags decides where a scene goes once the flags that
// it tests are known, so a road may come back to a scene with a flag still set that sends it the same way again,
// whatever the player chooses; and a flag below 256 that a story sets is gone after the next battle.
//
// The scenes are followed with each flag that steers a road known to be set, clear, or either. What the player may or
// may not do (a click, a choice, a question) makes what it guards happen or not, and what it changes either: so the
// ways found are all that the game can take, and more, and a road is told of only where none of them gets out.
#include "FlagRoads.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <ranges>
#include <set>

#include "Arguments.h"
#include "SceneNames.h"

namespace bake {
namespace {

constexpr int kEnding = -1;
constexpr int kFirstStory = 0;
/// The flags below this number are the battle's own: its `battle` command clears them.
constexpr int kBattleFlags = 256;
/// A battle's second list holds its events, which run again and again in whatever order their triggers pass.
constexpr int kEventsList = 1;
/// Its third runs after the victory, where a `scene` line of either kind sets the scene whose story follows.
constexpr int kVictoryList = 2;
/// The kinds of stage row whose battle goes back to where it was started, and not on to the next story.
constexpr int kChallengeStage = 2, kLockedChallengeStage = 3;
/// Beyond these the roads are not followed, and nothing is told: a warning must never be a guess.
constexpr std::size_t kMostSteeringFlags = 16, kMostStates = 5000;
constexpr int kMostForks = 64;

/// The story of scene N is node 2N of the roads, its battle 2N + 1.
int storyNode(int scene) {
    return 2 * scene;
}
int battleNode(int scene) {
    return 2 * scene + 1;
}
bool isBattle(int node) {
    return node >= 0 && node % 2 == 1;
}
std::string nodeName(int node) {
    return fmt::format("the {} of scene {}", isBattle(node) ? "battle" : "story", node / 2);
}

std::optional<int> wholeNumber(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

/// A number read from a variable, which the bake cannot follow.
bool readsAVariable(const Statement& statement) {
    return std::ranges::any_of(statement.words, [](const std::string& word) { return word.ends_with("=var"); });
}

/// One test that a statement stands behind: of its block, or before it in its block.
struct Condition {
    enum class Kind { Flags, Sortie, Open } kind = Kind::Open;
    std::vector<int> on{}, off{};
    std::string place{};
};

/// What a statement does to the flags or the road; a test is told where it stands, as the flags are then.
struct Deed {
    enum class Kind { Test, Set, Clear, Either, ClearBattleFlags, Forget, Leave, Menu, Walk } kind;
    int flag = 0;  ///< of Set, Clear and Either
    int to = 0;    ///< the node that Leave goes to
    std::string place;
    std::vector<std::size_t> guards{};  ///< the tests that it stands behind, by their place in the script's
    std::size_t test = 0;               ///< the one that Test tells
    int list = 0;
};

struct Script {
    std::vector<Condition> tests;
    std::vector<Deed> deeds;
    bool offersMenu = false;
    bool repeats = false;  ///< a goto may run any of it again, in another order
    /// The deeds of each list: where they begin, and where they end.
    std::vector<std::pair<std::size_t, std::size_t>> lists;
};

Condition conditionOf(const Statement& statement, const std::string& command) {
    Condition condition{.place = statement.place};
    if (command == "battle-chosen") condition.kind = Condition::Kind::Sortie;
    if (command != "flags" || readsAVariable(statement)) return condition;
    const auto arguments = argumentsOf(statement);
    if (!arguments) return condition;
    for (const auto& [field, flags] : {std::pair{"on", &condition.on}, std::pair{"off", &condition.off}})
        for (const std::string& word : split(arguments->word(field).value_or(""), ','))
            if (const std::string flag = trimmed(word); !flag.empty()) {
                const auto number = wholeNumber(flag);
                if (!number) return condition;
                flags->push_back(*number);
            }
    condition.kind = Condition::Kind::Flags;
    return condition;
}

/// The node that `scene story:N` or `scene battle:N` leads to; after a battle's victory, the story of N either way.
std::optional<int> sceneTarget(const Statement& statement, bool afterVictory) {
    const auto arguments = argumentsOf(statement);
    const auto target = split(arguments ? arguments->word("to").value_or("") : "", ':');
    if (target.size() != 2 || (target[0] != "story" && target[0] != "battle")) return std::nullopt;
    const auto scene = wholeNumber(target[1]);
    if (!scene) return std::nullopt;
    return target[0] == "story" || afterVictory ? storyNode(*scene) : battleNode(*scene);
}

/// The deed of a statement that is not a test, if it has one.
std::optional<Deed> deedOf(const Statement& statement, const std::string& command, bool battle, int list) {
    using Kind = Deed::Kind;
    const auto deed = [&](Kind kind, int flag = 0, int to = 0) { return Deed{kind, flag, to, statement.place}; };
    if (command == "set-flag*" || (command == "set-flag" && readsAVariable(statement))) return deed(Kind::Forget);
    if (command == "set-flag") {
        const auto arguments = argumentsOf(statement);
        const auto flag = arguments ? wholeNumber(arguments->word("flag").value_or("")) : std::nullopt;
        if (!flag) return deed(Kind::Forget);
        if (arguments->is("value", "no")) return deed(Kind::Clear, *flag);
        return deed(arguments->is("value", "yes") ? Kind::Set : Kind::Either, *flag);
    }
    if (command == "clear-flags" || (battle && command == "battle")) return deed(Kind::ClearBattleFlags);
    if (command == "ending") return deed(Kind::Leave, 0, kEnding);
    if (command == "scene" && statement.words[0] == "scene")
        if (const auto to = sceneTarget(statement, battle && list == kVictoryList)) return deed(Kind::Leave, 0, *to);
    if (command == "menu")
        if (const auto arguments = argumentsOf(statement); arguments && !arguments->is("visible", "no"))
            return deed(Kind::Menu);
    if (command == "free-walk" && !battle)
        if (const auto arguments = argumentsOf(statement); arguments && !arguments->is("general", "none"))
            return deed(Kind::Walk);
    return std::nullopt;
}

/// A scene file's deeds, each with the tests that it stands behind. A test that fails skips the rest of its block,
/// and a section or list is a block of its own.
Script readScript(const std::vector<Statement>& statements, bool battle) {
    Script script;
    std::vector<std::vector<std::size_t>> blocks{{}};
    int list = -1;
    for (const Statement& statement : statements) {
        const std::string command = commandOf(statement);
        if (statement.closesBlock && blocks.size() > 1) blocks.pop_back();
        if (command == "list" || list < 0) {
            ++list;
            if (!script.lists.empty()) script.lists.back().second = script.deeds.size();
            script.lists.emplace_back(script.deeds.size(), script.deeds.size());
        }
        if (command == "list" || command == "section") {
            blocks = {{}};
            // An event runs whenever its trigger passes, again and again, so anything in one may happen or not: it
            // stands behind a test that is never told.
            if (battle && list == kEventsList) {
                blocks.back().push_back(script.tests.size());
                script.tests.push_back({.place = statement.place});
            }
        }
        if (command == "goto") script.repeats = true;
        if (isTest(command)) {
            script.deeds.push_back({Deed::Kind::Test, 0, 0, statement.place, blocks.back(), script.tests.size(), list});
            script.tests.push_back(conditionOf(statement, command));
            if (statement.opensBlock) blocks.push_back(blocks.back());
            if (command != "block") blocks.back().push_back(script.deeds.back().test);
            continue;
        }
        if (auto deed = deedOf(statement, command, battle, list)) {
            // A free walk offers the menu too.
            script.offersMenu = script.offersMenu || deed->kind == Deed::Kind::Menu || deed->kind == Deed::Kind::Walk;
            deed->guards = blocks.back();
            deed->list = list;
            script.deeds.push_back(std::move(*deed));
        }
        if (statement.opensBlock) blocks.push_back(blocks.back());
    }
    if (!script.lists.empty()) script.lists.back().second = script.deeds.size();
    return script;
}

enum class Known : std::uint8_t { Clear, Set, Either };
enum class Truth { False, True, Maybe };

/// What is known of each flag that steers a road, by its place among them.
using Flags = std::vector<Known>;

/// A way from a scene in a state of its flags.
struct Way {
    int to;
    Flags flags;
    const std::string* place;  ///< of the line that leads there, or null where the scene's lists end
};

/// A test of flags that the road took because the flags were as they stood.
struct Steer {
    const Condition* test = nullptr;
};

class Roads {
public:
    Roads(const ReadScenes& scenes, const std::map<int, int>& stageTypes) : stageTypes_(stageTypes) {
        for (const auto& [file, statements] : scenes) {
            const std::string stem = file.stem().string();
            if (stem.size() < 3 || stem[1] != '_' || (stem[0] != 'R' && stem[0] != 'S')) continue;
            const auto scene = wholeNumber(stem.substr(2));
            if (!scene) continue;
            const bool battle = stem[0] == 'S';
            scripts_.emplace(battle ? battleNode(*scene) : storyNode(*scene), readScript(statements, battle));
        }
        // The flags that steer a road are those that the tests before a scene or an ending read; a test of another
        // flag may pass or not.
        for (const auto& [node, script] : scripts_)
            for (const Deed& deed : script.deeds)
                for (const std::size_t guard : deed.guards)
                    if (deed.kind == Deed::Kind::Leave)
                        for (const std::vector<int>* flags : {&script.tests[guard].on, &script.tests[guard].off})
                            for (const int flag : *flags) steering_.try_emplace(flag, 0);
        int index = 0;
        for (auto& [flag, place] : steering_) place = index++;
    }

    const std::map<int, Script>& scripts() const { return scripts_; }
    bool followable() const { return steering_.size() <= kMostSteeringFlags; }
    std::size_t steeringCount() const { return steering_.size(); }
    std::optional<int> steeringIndex(int flag) const {
        const auto found = steering_.find(flag);
        return found == steering_.end() ? std::nullopt : std::optional(found->second);
    }

    /// Every way that the game may take from the node with its flags so; with `blind`, as if no test of flags could
    /// be told. The test of flags that decided a way taken for sure, if one did, goes to `steer`.
    std::vector<Way> waysOn(int node, const Flags& flags, bool blind, Steer* steer = nullptr) const {
        const auto found = scripts_.find(node);
        if (found == scripts_.end()) return {};
        const Script& script = found->second;
        std::vector<Way> ways;
        int forks = kMostForks;
        // Offered the menu, the player marches, or clicks and never marches; without a menu the lists just end.
        for (const bool marching : script.offersMenu ? std::vector{true, false} : std::vector{false})
            walk(node, script, 0, flags, std::vector(script.tests.size(), Truth::Maybe), {blind, marching, steer}, ways,
                 forks);
        return ways;
    }

private:
    /// How a walk through a scene goes: whether the flags are told apart, whether the player marches, and where the
    /// test of flags that decides a way taken for sure is kept.
    struct Walk {
        bool blind, marching;
        Steer* steer;
    };

    Truth truthOf(const Condition& condition, const Flags& flags, bool blind, bool marching) const {
        if (condition.kind == Condition::Kind::Sortie) return marching ? Truth::True : Truth::False;
        if (condition.kind == Condition::Kind::Open || blind) return Truth::Maybe;
        Truth truth = Truth::True;
        for (const auto& [wanted, against] : {std::pair{&condition.on, Known::Clear}, {&condition.off, Known::Set}})
            for (const int flag : *wanted) {
                const auto index = steeringIndex(flag);
                const Known known = index ? flags[std::size_t(*index)] : Known::Either;
                if (known == against) return Truth::False;
                if (known == Known::Either) truth = Truth::Maybe;
            }
        return truth;
    }

    /// Whether a deed runs, by what each of the tests that it stands behind told.
    static Truth truthOf(const Deed& deed, const std::function<Truth(std::size_t)>& told) {
        Truth truth = Truth::True;
        for (const std::size_t guard : deed.guards) {
            const Truth one = told(guard);
            if (one == Truth::False) return Truth::False;
            if (one == Truth::Maybe) truth = Truth::Maybe;
        }
        return truth;
    }

    /// What a deed does to the flags, done for sure or perhaps.
    void change(const Deed& deed, Truth truth, Flags& flags) const {
        if (truth == Truth::False || flags.empty()) return;
        const auto become = [&](std::size_t index, Known known) {
            Known& now = flags[index];
            now = truth == Truth::True || now == known ? known : Known::Either;
        };
        switch (deed.kind) {
            case Deed::Kind::Set:
            case Deed::Kind::Clear:
            case Deed::Kind::Either:
                if (const auto index = steeringIndex(deed.flag))
                    become(std::size_t(*index), deed.kind == Deed::Kind::Set     ? Known::Set
                                                : deed.kind == Deed::Kind::Clear ? Known::Clear
                                                                                 : Known::Either);
                break;
            case Deed::Kind::ClearBattleFlags:
                for (const auto& [flag, index] : steering_)
                    if (flag >= 0 && flag < kBattleFlags) become(std::size_t(index), Known::Clear);
                break;
            case Deed::Kind::Forget:
                for (Known& known : flags) known = Known::Either;
                break;
            default: break;
        }
    }

    /// What the deeds from `first` on may do to the flags, in any order and any number of times, as the taps on the
    /// menu's lists run them before the player marches, or a walk or a goto runs them again.
    void changeInAnyOrder(const Script& script, std::size_t first, Flags& flags, bool blind,
                          std::optional<std::size_t> end = std::nullopt) const {
        for (Flags before; before != flags;) {
            before = flags;
            // A flag known here was known so at every tap before, as these only make what they change either: so
            // each test may be told as the flags are now.
            const auto told = [&](std::size_t test) { return truthOf(script.tests[test], flags, blind, false); };
            for (std::size_t at = first; at < end.value_or(script.deeds.size()); ++at)
                if (truthOf(script.deeds[at], told) != Truth::False) change(script.deeds[at], Truth::Maybe, flags);
        }
    }

    /// Whether the walk has passed a test of the march: a free walk that the march reaches does not begin.
    static bool marched(const Script& script, const std::vector<Truth>& told) {
        for (std::size_t test = 0; test < told.size(); ++test)
            if (told[test] == Truth::True && script.tests[test].kind == Condition::Kind::Sortie) return true;
        return false;
    }

    /// A free walk begun by the deed at `at`: every tap runs its list again, so what the list does may happen in any
    /// order, and what it leads to may be taken; the march ends the walk and goes on from the story's first test of
    /// the march from the walk's list on, as if the tests before it in its list had passed.
    void freeWalk(int node, const Script& script, std::size_t at, Flags flags, std::vector<Truth> told, const Walk& how,
                  std::vector<Way>& ways, int& forks) const {
        const auto [first, end] = script.lists[std::size_t(script.deeds[at].list)];
        changeInAnyOrder(script, first, flags, how.blind, end);
        if (!how.marching) {
            // The taps: the list runs on from the walk, and again from its top, and leads where its tests let it.
            for (std::size_t deed = first; deed < end; ++deed)
                if (const Deed& leave = script.deeds[deed];
                    leave.kind == Deed::Kind::Leave && truthOf(leave, [&](std::size_t test) {
                                                           return truthOf(script.tests[test], flags, how.blind, false);
                                                       }) != Truth::False)
                    ways.push_back({leave.to, flags, &leave.place});
            return;
        }
        for (std::size_t step = 0; step < script.lists.size(); ++step) {
            const auto [from, to] = script.lists[(std::size_t(script.deeds[at].list) + step) % script.lists.size()];
            for (std::size_t deed = from; deed < to; ++deed) {
                const Deed& sortie = script.deeds[deed];
                if (sortie.kind != Deed::Kind::Test || script.tests[sortie.test].kind != Condition::Kind::Sortie)
                    continue;
                for (std::size_t before = from; before < deed; ++before)
                    if (script.deeds[before].kind == Deed::Kind::Test) told[script.deeds[before].test] = Truth::True;
                walk(node, script, deed, std::move(flags), std::move(told), how, ways, forks);
                return;
            }
        }
    }

    /// Where the deeds from `first` on lead with the flags so. A deed that may or may not happen forks the walk, so
    /// that each road keeps its flags known, until `forks` runs out and what it may change becomes either.
    /// `sceneSet` is the scene line of a battle's list after the victory that has last run for sure on this walk.
    void walk(int node, const Script& script, std::size_t first, Flags flags, std::vector<Truth> told, const Walk& how,
              std::vector<Way>& ways, int& forks, const Deed* sceneSet = nullptr) const {
        if (first == 0 && script.repeats) changeInAnyOrder(script, 0, flags, how.blind);
        // A way taken: the test of flags that passed for sure before it, if one did, steers the road.
        const auto leave = [&](const Deed& deed) {
            ways.push_back({deed.to, flags, &deed.place});
            if (how.steer && !how.steer->test)
                for (const std::size_t guard : deed.guards)
                    if (script.tests[guard].kind == Condition::Kind::Flags && told[guard] == Truth::True &&
                        !how.steer->test)
                        how.steer->test = &script.tests[guard];
        };
        for (std::size_t at = first; at < script.deeds.size(); ++at) {
            const Deed& deed = script.deeds[at];
            // The list after the victory has run whole: the game goes on to the story of the scene that it set last.
            if (sceneSet && deed.list != kVictoryList) return leave(*sceneSet);
            const Truth truth = truthOf(deed, [&](std::size_t test) { return told[test]; });
            if (deed.kind == Deed::Kind::Test) {
                told[deed.test] = truthOf(script.tests[deed.test], flags, how.blind, how.marching);
                continue;
            }
            if (deed.kind == Deed::Kind::Menu) {
                changeInAnyOrder(script, at + 1, flags, how.blind);
                continue;
            }
            if (deed.kind == Deed::Kind::Walk) {
                if (truth == Truth::False || marched(script, told)) continue;
                // A walk that may not begin: the lists go on without it too.
                if (truth == Truth::Maybe && forks-- > 0) walk(node, script, at + 1, flags, told, how, ways, forks);
                freeWalk(node, script, at, std::move(flags), std::move(told), how, ways, forks);
                return;
            }
            if (deed.kind != Deed::Kind::Leave) {
                if (truth == Truth::Maybe && forks > 0) {
                    Flags done = flags;
                    change(deed, Truth::True, done);
                    if (done != flags) {
                        --forks;
                        walk(node, script, at + 1, done, told, how, ways, forks, sceneSet);
                        continue;  // and on, where it did not happen
                    }
                }
                change(deed, truth, flags);
                continue;
            }
            if (truth == Truth::False) continue;
            // After the victory the game runs the battle's whole list, and a scene line there only sets the scene, so
            // that a later one that runs takes its place; `ending` ends the game where it stands.
            if (isBattle(node) && deed.list == kVictoryList && deed.to != kEnding && !script.repeats) {
                if (truth == Truth::True)
                    sceneSet = &deed;
                else if (forks-- > 0)
                    walk(node, script, at + 1, flags, told, how, ways, forks, &deed);
                else
                    ways.push_back({deed.to, flags, &deed.place});
                continue;
            }
            if (truth == Truth::Maybe || script.repeats) {
                ways.push_back({deed.to, flags, &deed.place});
                continue;
            }
            return leave(deed);
        }
        if (sceneSet) return leave(*sceneSet);
        // The lists end: a story goes on to its battle, when it has one and, offered the menu, the player marches; a
        // battle of the story goes on to the next story.
        if (!isBattle(node)) {
            if ((how.marching || !script.offersMenu) && scripts_.contains(node + 1))
                ways.push_back({node + 1, flags, nullptr});
            return;
        }
        const auto type = stageTypes_.find(node / 2);
        const bool challenge =
            type != stageTypes_.end() && (type->second == kChallengeStage || type->second == kLockedChallengeStage);
        if (!challenge && scripts_.contains(node + 1)) ways.push_back({node + 1, flags, nullptr});
    }

    const std::map<int, int>& stageTypes_;
    std::map<int, Script> scripts_;
    std::map<int, int> steering_;  ///< each flag that steers a road, and its place among them
};

/// The states that the roads reach from the first story, each a node with its flags, and the ways between them.
struct StateGraph {
    std::vector<std::pair<int, Flags>> states;
    std::vector<std::vector<std::pair<std::size_t, const std::string*>>> ways;
    std::vector<Steer> steers;
    std::vector<bool> ends;  ///< some way from it reaches an ending
    bool whole = true;       ///< false where it grew past kMostStates
};

StateGraph followFlags(const Roads& roads, bool blind) {
    StateGraph graph;
    std::map<std::pair<int, Flags>, std::size_t> known;
    std::vector<bool> endsHere;
    const auto add = [&](int node, const Flags& flags) {
        const auto [found, isNew] = known.try_emplace({node, flags}, graph.states.size());
        if (isNew) {
            graph.states.emplace_back(node, flags);
            graph.ways.emplace_back();
            graph.steers.emplace_back();
            endsHere.push_back(false);
        }
        return found->second;
    };
    add(storyNode(kFirstStory), Flags(blind ? 0 : roads.steeringCount(), Known::Clear));
    for (std::size_t at = 0; at < graph.states.size(); ++at) {
        if (graph.states.size() > kMostStates) {
            graph.whole = false;
            return graph;
        }
        const auto [node, flags] = graph.states[at];
        Steer steer;
        for (const Way& way : roads.waysOn(node, flags, blind, &steer)) {
            if (way.to == kEnding) {
                endsHere[at] = true;
                continue;
            }
            const std::size_t to = add(way.to, way.flags);
            graph.ways[at].emplace_back(to, way.place);
        }
        graph.steers[at] = steer;
    }
    // Back from the states that end, to every state with a way to one of them.
    graph.ends = endsHere;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t at = 0; at < graph.states.size(); ++at)
            if (!graph.ends[at] &&
                std::ranges::any_of(graph.ways[at], [&](const auto& way) { return graph.ends[way.first]; }))
                grew = graph.ends[at] = true;
    }
    return graph;
}

/// The groups of states that reach one another, each with the number of its group.
std::vector<int> groupsOf(const StateGraph& graph) {
    const std::size_t count = graph.states.size();
    std::vector<int> group(count, -1), order(count, -1), low(count, 0);
    std::vector<std::size_t> stack;
    std::vector<bool> stacked(count, false);
    int next = 0, groups = 0;
    const std::function<void(std::size_t)> visit = [&](std::size_t at) {
        order[at] = low[at] = next++;
        stack.push_back(at);
        stacked[at] = true;
        for (const std::size_t to : graph.ways[at] | std::views::keys) {
            if (order[to] < 0) {
                visit(to);
                low[at] = std::min(low[at], low[to]);
            } else if (stacked[to]) {
                low[at] = std::min(low[at], order[to]);
            }
        }
        if (low[at] != order[at]) return;
        for (std::size_t member = count; member != at;) {
            member = stack.back();
            stack.pop_back();
            stacked[member] = false;
            group[member] = groups;
        }
        ++groups;
    };
    for (std::size_t at = 0; at < count; ++at)
        if (order[at] < 0) visit(at);
    return group;
}

std::string fileAndLine(const std::string& place) {
    return fs::path(place).filename().string();
}

std::string steeringWords(const Condition& test) {
    std::vector<std::string> words;
    for (const int flag : test.on) words.push_back(fmt::format("flag {} set", flag));
    for (const int flag : test.off) words.push_back(fmt::format("flag {} clear", flag));
    return fmt::format("{}", fmt::join(words, " and "));
}

std::string mendingWords(const Condition& test) {
    std::vector<std::string> words;
    for (const int flag : test.on) words.push_back(fmt::format("set-flag {} value=no", flag));
    for (const int flag : test.off) words.push_back(fmt::format("set-flag {}", flag));
    return fmt::format("{}", fmt::join(words, ", "));
}

}  // namespace

std::vector<std::string> flagRoundWarnings(const ReadScenes& scenes, const std::map<int, int>& stageTypes) {
    const Roads roads(scenes, stageTypes);
    if (!roads.followable() || !roads.scripts().contains(storyNode(kFirstStory))) return {};
    const StateGraph graph = followFlags(roads, false), blind = followFlags(roads, true);
    if (!graph.whole || !blind.whole) return {};
    // Where the flags are not told apart, each node is a state of its own: those from which an ending is reached.
    std::set<int> endingWithoutFlags;
    for (std::size_t at = 0; at < blind.states.size(); ++at)
        if (blind.ends[at]) endingWithoutFlags.insert(blind.states[at].first);

    const std::vector<int> group = groupsOf(graph);
    std::vector<std::string> warnings;
    std::set<int> told;                       // the groups told of
    std::set<const std::string*> toldPlaces;  // and their lines, which another state of the flags may take too
    for (std::size_t from = 0; from < graph.states.size(); ++from) {
        if (graph.ends[from] || told.contains(group[from])) continue;
        // A line that leads back to a scene of the same round, whose way on the flags have closed but for the round.
        for (const auto& [to, place] : graph.ways[from]) {
            const int node = graph.states[to].first, fromNode = graph.states[from].first;
            if (!place || group[to] != group[from] || node / 2 > fromNode / 2 || !endingWithoutFlags.contains(node) ||
                toldPlaces.contains(place))
                continue;
            const Condition* test = nullptr;
            for (std::size_t member = 0; member < graph.states.size() && !test; ++member)
                if (group[member] == group[from]) test = graph.steers[member].test;
            if (!test) continue;
            told.insert(group[from]);
            toldPlaces.insert(place);
            warnings.push_back(fmt::format(
                "{}: this leads back to {} with {}, and nothing on the way round changes that, so the test at {} "
                "sends the road this way again whenever it comes round: every way on comes back here, whatever the "
                "player chooses, and only Load would get him out, though the roads reach an ending where the flags "
                "stand otherwise; change the flag on the way round ({}), or lead on elsewhere",
                *place, nodeName(node), steeringWords(*test), fileAndLine(test->place), mendingWords(*test)));
            break;
        }
    }
    return warnings;
}

std::vector<std::string> flagAcrossABattleWarnings(const ReadScenes& scenes, const std::map<int, int>& stageTypes) {
    const Roads roads(scenes, stageTypes);
    // The ways between the nodes, whatever the flags.
    std::map<int, std::set<int>> next;
    for (const auto& [node, script] : roads.scripts()) {
        if (std::ranges::any_of(script.deeds, [](const Deed& deed) { return deed.kind == Deed::Kind::Forget; }))
            return {};
        for (const Way& way : roads.waysOn(node, {}, true))
            if (way.to != kEnding) next[node].insert(way.to);
    }
    // Whether a road from the node reaches `to`, and whether one does with no battle on the way.
    const auto reaches = [&](int from, int to, bool pastBattles) {
        std::set<int> seen;
        std::vector<int> open{from};
        while (!open.empty()) {
            const int node = open.back();
            open.pop_back();
            for (const int on : next[node]) {
                if (on == to) return true;
                if ((pastBattles || !isBattle(on)) && seen.insert(on).second) open.push_back(on);
            }
        }
        return false;
    };
    std::vector<std::string> warnings;
    for (const auto& [node, script] : roads.scripts()) {
        // A battle clears the flags as it begins, so only what it sets itself reaches its tests.
        const bool battle = isBattle(node);
        std::set<int> told;
        for (const Condition& test : script.tests)
            for (const std::vector<int>* flags : {&test.on, &test.off})
                for (const int flag : *flags) {
                    if (flag < 0 || flag >= kBattleFlags || told.contains(flag)) continue;
                    // A setter here, or one with a road here that passes no battle, may have set it for this test.
                    bool kept = false, storySets = false;
                    const Deed* cleared = nullptr;
                    for (const auto& [from, other] : roads.scripts())
                        for (const Deed& deed : other.deeds) {
                            if (deed.flag != flag || (deed.kind != Deed::Kind::Set && deed.kind != Deed::Kind::Either))
                                continue;
                            storySets = storySets || !isBattle(from);
                            kept = kept || from == node || (!battle && reaches(from, node, false));
                            if (!cleared && from != node && reaches(from, node, true)) cleared = &deed;
                        }
                    // A battle's test of a story's flag is told of with the battle's own checks.
                    if (kept || !cleared || (battle && storySets)) continue;
                    told.insert(flag);
                    warnings.push_back(
                        battle ? fmt::format("{}: this tests flag {}, which only another battle sets ({}), and this "
                                             "battle's battle command clears flags 0 to 255 as it begins, so by this "
                                             "test the flag is clear whatever that battle did; keep what is to outlive "
                                             "a battle in a flag of 256 or above",
                                             test.place, flag, fileAndLine(cleared->place))
                               : fmt::format("{}: this tests flag {}, which is set only on the far side of a battle "
                                             "from here ({}), and the battle command clears flags 0 to 255, so by "
                                             "this test the flag is clear whatever was chosen; keep a choice that is "
                                             "to outlive a battle in a flag of 256 or above",
                                             test.place, flag, fileAndLine(cleared->place)));
                }
    }
    return warnings;
}

}  // namespace bake
